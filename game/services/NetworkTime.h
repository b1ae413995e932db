#pragma once
// NetworkTime: a clock the player cannot move by changing the phone's time. The process-wide instance
// asks an NTP server once, when GetInstance first makes it, on the calling thread: that call blocks
// for the name lookup and up to the receive time-out per server. From then on it advances the server's
// time with the local wall clock (a clock moved after the sync moves it too). When neither server
// gives a valid reply, it runs on the local clock and isInitNetworkTime stays false.
//
// Any thread may call GetInstance: the instance is made once, under a lock, and a second caller waits
// until the first one's query has ended. Only a query writes the instance's fields (InitTime runs in
// the making; calling it or InitNetWorkTime again is for one thread alone), so once made it may be
// read from any thread. Times are local date and time.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/util/DateTime.h"
#include "game/services/CurrentTimeProvider.h"

namespace game {

// Where and how the clock asks. Read when the instance is made; tests point it at a server of their
// own on loopback.
struct NetworkTimeSettings {
    std::string firstServer = "ntp.aliyun.com";    // host name of the first server
    std::string secondServer = "cn.pool.ntp.org";  // asked once when the first fails
    std::uint16_t port = 123;
    int receiveTimeoutMs = 5000;  // per server
    // The local wall clock in milliseconds since 1970-01-01 00:00 UTC; empty: the system clock.
    std::function<std::int64_t()> localClock;
};

// A reply that the clock refuses, or a query that failed; what() says why.
class NtpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A reply that came and was refused: bad outside input rather than a network that is away.
class NtpReplyError : public NtpError {
public:
    using NtpError::NtpError;
};

class NetworkTime {
public:
    static constexpr std::size_t kPacketSize = 48;
    // Milliseconds from 1900-01-01 to 1970-01-01, both 00:00 UTC.
    static constexpr std::uint64_t kUnixEpochMs = 2'208'988'800'000ULL;

    static NetworkTimeSettings settings;

    // The instance, made on first use (which queries the servers).
    static NetworkTime* GetInstance();

    std::string TIME_SERVER_URL;               // the first server's host name
    std::string TIME_SERVER_URL2;              // the fallback server's host name
    engine::DateTime initLocalTime;            // the local clock when the query succeeded
    static engine::DateTime InsteadLocalTime;  // UTC when both servers failed; nothing reads it
    static std::string InsteadLocalTime_st;    // nothing uses it
    bool isInitNetworkTime = false;            // the query succeeded
    // The network time at the query; after a total failure, the local time then.
    engine::DateTime initNetWorkTime;

    // The network time advanced by the local clock since the query; the local clock without a sync.
    engine::DateTime GetCurrentTime() const;
    // Midnight of the date `day` days after the current time.
    engine::DateTime GetDay(int day) const;
    // The time stamp (seconds since 1970, Expand::ToTimeStamp) of today's midnight by the current time.
    std::int64_t GetTodayZeroTime() const;
    // Queries the first server, and the second once when the first fails.
    void InitTime();
    // One query of `url`; when `url` is the first server and fails, the second is asked once and
    // the local time is returned. The time of the successful server, else the local time.
    engine::DateTime InitNetWorkTime(const std::string& url);

    // The 48-byte client request: version 3, mode 3 (client), everything else zero.
    static std::array<std::uint8_t, kPacketSize> Request();
    // The transmit time of a server's reply in milliseconds since 1900-01-01 00:00 UTC, its era
    // settled by the 2036 pivot (a seconds field below 2^31 counts from 2036-02-07 06:28:16 UTC).
    // Throws NtpReplyError for a reply shorter than 48 bytes, not from a server (mode 4), with a stratum
    // outside 1..15 or a zero transmit time.
    static std::uint64_t ReadReply(std::span<const std::uint8_t> reply);
    // Asks the server `host` (its first IPv4 address) at `port` once; the reply's ReadReply time.
    // Throws NtpError when the lookup, the socket or the reply fails or no reply comes in time.
    static std::uint64_t Ask(const std::string& host, std::uint16_t port, int timeoutMs);
    // The local date and time of a ReadReply time.
    static engine::DateTime ToLocalTime(std::uint64_t ntpMilliseconds);

    // Forgets the instance and restores the default settings (tests; no other thread may be asking).
    static void Reset();

private:
    NetworkTime();
    engine::DateTime Query(const std::string& url, bool fallbackAllowed);
    engine::DateTime LocalNow() const;
    engine::DateTime UtcNow() const;
    std::int64_t ClockMs() const;

    NetworkTimeSettings used_;  // the settings the instance was made with

    static std::atomic<NetworkTime*> instance;
    static std::mutex locker;
};

// The network clock as the ad manager's clock. Handing it over asks nothing: the instance, and with it
// the query, is made at the first reading.
class NetworkClock final : public CurrentTimeProvider {
public:
    bool IsInitNetworkTime() override { return NetworkTime::GetInstance()->isInitNetworkTime; }
    engine::DateTime GetCurrentTime() override { return NetworkTime::GetInstance()->GetCurrentTime(); }
};

}  // namespace game
