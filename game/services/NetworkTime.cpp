/*
 * Keeps a base pair, a server's time and the local clock at that same moment, and computes later
 * readings as the base plus the local time elapsed since. The constructor copies the settings and
 * runs the query, so GetInstance hands out an object that has already asked. Query sends through
 * Ask and stores what ToLocalTime makes of the reply. Failures reach it as exceptions, which it
 * logs before it tries the second server or settles for the local clock. GetDay and
 * GetTodayZeroTime build on GetCurrentTime and so follow whichever clock is in use.
 */
#include "game/services/NetworkTime.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/io/Udp.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "game/core/Expand.h"

namespace game {

NetworkTimeSettings NetworkTime::settings;
engine::DateTime NetworkTime::InsteadLocalTime;
std::string NetworkTime::InsteadLocalTime_st;
std::atomic<NetworkTime*> NetworkTime::instance{nullptr};
std::mutex NetworkTime::locker;

namespace {

const engine::RegisteredReset kReset{[] { NetworkTime::Reset(); }};

// Most significant byte first, so the bytes 00 00 01 02 give 258. The caller must make sure that
// at + 3 lies inside the span; ReadReply checks the size before it calls this.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

engine::DateTime FromUnixMs(std::int64_t ms, bool local) {
    // Rounds down for times before 1970 too, so the millisecond part stays within 0 to 999: -1 ms
    // gives second -1 and 999 ms, and -1000 ms gives second -1 and 0 ms.
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    engine::DateTime d =
        local ? engine::DateTime::FromUnixLocal(seconds) : engine::DateTime::FromUnixUtc(seconds);
    d.millisecond = static_cast<int>(ms - seconds * 1000);
    return d;
}

}  // namespace

NetworkTime* NetworkTime::GetInstance() {
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object without taking the lock.
    NetworkTime* made = instance.load(std::memory_order_acquire);
    if (made) return made;
    std::lock_guard hold(locker);
    made = instance.load(std::memory_order_relaxed);
    if (!made) {
        // The constructor runs with the lock held, and the mutex is not recursive: nothing it
        // reaches, the localClock setting included, may call GetInstance.
        made = new NetworkTime();
        instance.store(made, std::memory_order_release);
    }
    return made;
}

void NetworkTime::Reset() {
    std::lock_guard hold(locker);
    // Pointers handed out earlier by GetInstance are invalid from here on; the next GetInstance
    // makes a new object and queries again.
    delete instance.exchange(nullptr);
    settings = NetworkTimeSettings{};
    InsteadLocalTime = {};
    InsteadLocalTime_st.clear();
}

NetworkTime::NetworkTime() : used_(settings) {
    TIME_SERVER_URL = used_.firstServer;
    TIME_SERVER_URL2 = used_.secondServer;
    InitTime();
}

std::array<std::uint8_t, NetworkTime::kPacketSize> NetworkTime::Request() {
    std::array<std::uint8_t, kPacketSize> request{};
    request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    return request;
}

std::uint64_t NetworkTime::ReadReply(std::span<const std::uint8_t> reply) {
    if (reply.size() < kPacketSize)
        throw NtpReplyError("the reply has " + std::to_string(reply.size()) + " bytes, not " +
                            std::to_string(kPacketSize));
    // The mode is the low three bits of the first byte: 0x1C, binary 00 011 100, gives 4.
    const int mode = reply[0] & 0x07;
    if (mode != 4) throw NtpReplyError("the reply's mode is " + std::to_string(mode) + ", not 4 (server)");
    const int stratum = reply[1];
    if (stratum < 1 || stratum > 15)
        throw NtpReplyError("the reply's stratum is " + std::to_string(stratum) +
                            ", not 1 to 15 (a synchronised server)");
    // The transmit time fills the last eight bytes: whole seconds, then a 32-bit binary fraction
    // of a second.
    const std::uint64_t seconds = BigEndian32(reply, 40);
    const std::uint64_t fraction = BigEndian32(reply, 44);
    if (seconds == 0 && fraction == 0) throw NtpReplyError("the reply's transmit time is zero");
    // Era 0 (1900) covers 1968 to 2036 here; a seconds field below 2^31 is read in era 1.
    const std::uint64_t era = seconds < 0x8000'0000ULL ? 1ULL << 32 : 0;
    // A fraction of 0x80000000 is half a second: times 1000, shifted right by 32, it gives 500. A
    // seconds field of 2208988800 is above 2^31, stays in era 0 and yields exactly kUnixEpochMs.
    return (seconds + era) * 1000 + ((fraction * 1000) >> 32);
}

engine::DateTime NetworkTime::ToLocalTime(std::uint64_t ntpMilliseconds) {
    // Both values are made signed before subtracting, because a reply may lie before 1970 and the
    // unsigned difference would wrap round to a huge time.
    return FromUnixMs(static_cast<std::int64_t>(ntpMilliseconds) - static_cast<std::int64_t>(kUnixEpochMs),
                      true);
}

std::uint64_t NetworkTime::Ask(const std::string& host, std::uint16_t port, int timeoutMs) {
    try {
        const std::uint32_t address = engine::Udp::LookupIpv4(host).front();
        engine::UdpSocket socket;
        socket.SetReceiveTimeout(std::chrono::milliseconds(timeoutMs));
        socket.Connect({address, port});
        const auto request = Request();
        socket.Send(request);
        std::array<std::uint8_t, kPacketSize> reply{};
        const std::optional<std::size_t> got = socket.Receive(reply);
        if (!got) throw NtpError("no reply within " + std::to_string(timeoutMs) + " ms");
        // Passes on only the bytes that arrived, so a short datagram fails the size check instead
        // of being read with the buffer's zeros as its tail.
        return ReadReply(std::span(reply).first(*got));
    } catch (const engine::IoError& e) {
        // Only I/O errors are converted here. An NtpReplyError passes through unchanged, which
        // lets Query tell a refused reply from a network failure.
        throw NtpError(e.what());
    }
}

std::int64_t NetworkTime::ClockMs() const {
    if (used_.localClock) return used_.localClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

engine::DateTime NetworkTime::LocalNow() const {
    return FromUnixMs(ClockMs(), true);
}
engine::DateTime NetworkTime::UtcNow() const {
    return FromUnixMs(ClockMs(), false);
}

void NetworkTime::InitTime() {
    InitNetWorkTime(TIME_SERVER_URL);
}

engine::DateTime NetworkTime::InitNetWorkTime(const std::string& url) {
    return Query(url, url == TIME_SERVER_URL);
}

// The fallback is a flag, not a comparison of host names: two settings with the same name must not
// ask for ever.
engine::DateTime NetworkTime::Query(const std::string& url, bool fallbackAllowed) {
    try {
        const std::uint64_t ms = Ask(url, used_.port, used_.receiveTimeoutMs);
        initNetWorkTime = ToLocalTime(ms);
        // Read straight after the reply, so that both values describe the same moment. Taken
        // before Ask, it would put every later reading ahead by the time spent waiting.
        initLocalTime = LocalNow();
        isInitNetworkTime = true;
        return initNetWorkTime;
    } catch (const std::exception& e) {
        const bool refused = dynamic_cast<const NtpReplyError*>(&e) != nullptr;
        engine::Log::Write(refused ? engine::LogLevel::Error : engine::LogLevel::Info,
                           "NTP " + url + ":" + std::to_string(used_.port) + ": " + e.what());
        if (fallbackAllowed) {
            // The nested call stores the base fields itself, so GetCurrentTime runs on the second
            // server's time when that one answers.
            Query(TIME_SERVER_URL2, false);
            return LocalNow();
        }
        InsteadLocalTime = UtcNow();
        initNetWorkTime = LocalNow();
        return initNetWorkTime;
    }
}

engine::DateTime NetworkTime::GetCurrentTime() const {
    const engine::DateTime now = LocalNow();
    if (!isInitNetworkTime) return now;
    // With a server time of 12:00:00 taken when the local clock showed 11:50:00, a local reading
    // of 11:55:30 gives 12:05:30.
    return initNetWorkTime.AddSeconds(now.CivilSeconds() - initLocalTime.CivilSeconds());
}

engine::DateTime NetworkTime::GetDay(int day) const {
    engine::DateTime midnight = GetCurrentTime();
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    return midnight.AddSeconds(static_cast<double>(day) * 86400.0);
}

std::int64_t NetworkTime::GetTodayZeroTime() const {
    // Year, month and day come from a single reading, so a midnight passing in between cannot mix
    // two dates. The time of day is left at DateTime's defaults, which must be zero.
    const engine::DateTime now = GetCurrentTime();
    engine::DateTime midnight;
    midnight.year = now.year;
    midnight.month = now.month;
    midnight.day = now.day;
    return Expand::ToTimeStamp(midnight);
}

}  // namespace game
