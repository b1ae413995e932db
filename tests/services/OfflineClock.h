#pragma once
// Points the network clock at loopback where nothing listens, so that its first reading asks no public
// host and falls back at once to a local clock fixed at `localMs` (milliseconds since 1970, UTC).

#include <cstdint>

#include "engine/io/Udp.h"
#include "game/services/NetworkTime.h"

namespace servicestest {

inline void OfflineNetworkClock(std::int64_t localMs) {
    std::uint16_t closedPort = 0;
    {
        engine::UdpSocket probe;
        probe.Bind({engine::Ipv4Endpoint::kLoopback, 0});
        closedPort = probe.LocalEndpoint().port;
    }
    auto& settings = game::NetworkTime::settings;
    settings.firstServer = settings.secondServer = "127.0.0.1";
    settings.port = closedPort;
    settings.receiveTimeoutMs = 200;  // bounds the wait should a reply be due after all
    settings.localClock = [localMs] { return localMs; };
}

}  // namespace servicestest
