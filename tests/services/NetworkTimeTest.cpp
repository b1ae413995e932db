/*
 * Checks the network clock from the bytes of a reply up to a synced clock, first with packets
 * built by hand, then against small servers on loopback, and last against a real chronyd. The
 * clock is one instance per process that asks its servers when first fetched, so a test sets the
 * address, port, time-out and local clock before GetInstance, and calls Reset to ask again. After
 * a sync the time is the server's time plus what the local clock has moved since. Request counts
 * show whether the first server, the fallback or neither was asked.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/Udp.h"
#include "game/core/Expand.h"
#include "game/services/NetworkTime.h"
#include "tests/support/TestWorld.h"

using namespace game;
using engine::DateTime;
using engine::LogLevel;
using namespace std::chrono_literals;

extern char** environ;

namespace {

// NTP counts from 1900 and Unix from 1970, which are 2,208,988,800 s apart: 1,704,067,200 +
// 2,208,988,800 = 3,913,056,000.
constexpr std::uint32_t k2024 = 3'913'056'000;  // 2024-01-01 00:00:00 UTC in NTP seconds
constexpr std::uint32_t kHalf = 0x8000'0000;    // half a second in NTP fractions

// Builds a server reply whose only meaningful fields are the header's first two bytes and the
// transmit time in bytes 40 to 47. The defaults make a valid reply; the refusal tests change mode
// or stratum.
std::vector<std::uint8_t> Reply(std::uint32_t seconds, std::uint32_t fraction, int mode = 4,
                                int stratum = 2) {
    std::vector<std::uint8_t> r(NetworkTime::kPacketSize, 0);
    // The low three bits hold the mode and the next three the version, so mode 4 gives 0x1C. The
    // mode must stay within 0 to 7 or it would run into the version bits.
    r[0] = static_cast<std::uint8_t>(0x18 | mode);  // version 3
    r[1] = static_cast<std::uint8_t>(stratum);
    // Network byte order: the shifts are 24, 16, 8 and 0, so the highest byte comes first whatever
    // the machine's own order.
    for (int i = 0; i < 4; ++i) {
        r[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        r[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
    }
    return r;
}

DateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return {y, mo, d, h, mi, s, ms};
}

// A server socket on loopback that answers each datagram from its own thread with what `answer` makes
// of it (nothing: stays silent). Every wait is bounded: the thread looks at its stop flag every 20 ms
// and ends after 10 s in any case.
class LoopbackServer {
public:
    using Answer = std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t>)>;

    explicit LoopbackServer(Answer answer) : answer_(std::move(answer)) {
        // Port 0 lets the system choose a free port, which is read back below for the client's
        // settings.
        socket_.Bind({engine::Ipv4Endpoint::kLoopback, 0});
        socket_.SetReceiveTimeout(20ms);
        port = socket_.LocalEndpoint().port;
        // Started last, in the body: by now the socket is bound, and the flag and the counter
        // declared after the thread are initialised. A request sent right after construction waits
        // in the socket until the thread reads it.
        thread_ = std::thread([this] { Run(); });
    }
    // The join has to finish before the members go, because the thread uses the socket and the
    // answer function. It takes about one 20 ms receive wait.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
    }
    int Requests() const { return requests_; }
    std::uint16_t port = 0;

private:
    void Run() {
        const auto end = std::chrono::steady_clock::now() + 10s;
        try {
            while (!stop_ && std::chrono::steady_clock::now() < end) {
                std::array<std::uint8_t, 512> buffer{};
                engine::Ipv4Endpoint from;
                const std::optional<std::size_t> got = socket_.Receive(buffer, &from);
                // No datagram within 20 ms. Going round again is what lets the loop see the stop
                // flag.
                if (!got) continue;
                // Counted before the answer is sent, so a client that has its reply already finds
                // its request in the count.
                ++requests_;
                if (auto reply = answer_(std::span(buffer).first(*got))) socket_.SendTo(*reply, from);
            }
        } catch (const std::exception& e) {
            // An exception leaving a thread's function would end the whole test program, so it is
            // reported as a failure instead.
            ADD_FAILURE() << "the loopback server failed: " << e.what();
        }
    }

    Answer answer_;
    engine::UdpSocket socket_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
};

LoopbackServer::Answer Always(std::vector<std::uint8_t> reply) {
    // The lambda holds its own copy of the bytes, since it is called on the server's thread long
    // after the argument is gone.
    return [reply](std::span<const std::uint8_t>) { return std::optional(reply); };
}

class NetworkTimeTest : public testsupport::EngineTest {
protected:
    // Both servers at `port` on loopback, a short wait, and a local clock the test moves.
    void Use(std::uint16_t port, int timeoutMs = 2000) {
        // Both entries name the same server, so a query that fails twice shows up as two requests
        // on one counter.
        NetworkTime::settings.firstServer = "127.0.0.1";
        NetworkTime::settings.secondServer = "127.0.0.1";
        NetworkTime::settings.port = port;
        NetworkTime::settings.receiveTimeoutMs = timeoutMs;
        // Reads the fixture's clock on each call, so moving clockMs moves the local clock at once.
        // The value is atomic because the asking threads of one test may read it.
        NetworkTime::settings.localClock = [this] { return clockMs.load(); };
    }
    // The conversion takes whole seconds, so the milliseconds are cut off first and put back
    // afterwards: 1500 ms is second 1 and millisecond 500.
    DateTime LocalClock() const {
        DateTime d = DateTime::FromUnixLocal(clockMs / 1000);
        d.millisecond = static_cast<int>(clockMs % 1000);
        return d;
    }
    // 2030-06-15 12:00:00 UTC: far from every server time used here.
    std::atomic<std::int64_t> clockMs{1'907'755'200'000};
};

// Sets the zone for its life (the tests run in UTC).
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneScope() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

// The 32-bit seconds run over in February 2036. Values with the top bit set count from 1900 and
// the others from the turn, so 0xFFFFFFFF and 0 are one second apart, and 0x80000000 is the
// earliest time, in 1968. The largest fraction gives 999 ms, cut off and not rounded up to the
// next second. The case {0, 1} needs its fraction of 1 because an all-zero transmit time is
// refused.
TEST_F(NetworkTimeTest, RepliesReadAsTheirTransmitTimeAcrossTheEraOf2036) {
    const struct {
        std::uint32_t seconds, fraction;
        DateTime utc;
    } cases[] = {
        {k2024, 0, At(2024, 1, 1, 0, 0, 0)},
        {k2024, kHalf, At(2024, 1, 1, 0, 0, 0, 500)},
        {k2024, 0xFFFF'FFFF, At(2024, 1, 1, 0, 0, 0, 999)},
        {0xFFFF'FFFF, 0, At(2036, 2, 7, 6, 28, 15)},
        {0, 1, At(2036, 2, 7, 6, 28, 16)},
        {1, 0, At(2036, 2, 7, 6, 28, 17)},
        {0x7FFF'FFFF, 0, At(2104, 2, 26, 9, 42, 23)},
        {0x8000'0000, 0, At(1968, 1, 20, 3, 14, 8)},
    };
    for (const auto& c : cases) {
        const auto reply = Reply(c.seconds, c.fraction);
        EXPECT_EQ(NetworkTime::ToLocalTime(NetworkTime::ReadReply(reply)), c.utc)
            << c.seconds << "." << c.fraction;
    }
    // In this notation the sign counts westwards, so "CST-8" is eight hours ahead of UTC and
    // midnight becomes 08:00.
    const ZoneScope beijing("CST-8");
    EXPECT_EQ(NetworkTime::ToLocalTime(NetworkTime::ReadReply(Reply(k2024, 0))), At(2024, 1, 1, 8, 0, 0))
        << "shown in local time";
}

TEST_F(NetworkTimeTest, RepliesThatAreNoServersTimeAreRefused) {
    std::vector<std::uint8_t> shortReply = Reply(k2024, 0);
    // One byte short of a full packet, so the last byte of the transmit fraction is missing.
    shortReply.resize(47);
    // Modes on either side of 4, strata just outside 1 to 15, a zero transmit time and the short
    // packet.
    const std::vector<std::uint8_t> bad[] = {
        Reply(k2024, 0, 3),     Reply(k2024, 0, 5), Reply(k2024, 0, 4, 0),
        Reply(k2024, 0, 4, 16), Reply(0, 0),        shortReply,
    };
    for (const auto& reply : bad) EXPECT_THROW(NetworkTime::ReadReply(reply), NtpReplyError);
    // Version 3 (0x18) with client mode 3 gives 0x1B.
    EXPECT_EQ(NetworkTime::Request()[0], 0x1B);
}

TEST_F(NetworkTimeTest, ASyncedClockRunsOnFromTheServersTimeByTheLocalClock) {
    const struct {
        std::uint32_t seconds, fraction;
        DateTime synced;
    } cases[] = {
        {k2024, kHalf, At(2024, 1, 1, 0, 0, 0, 500)},
        {2, 0, At(2036, 2, 7, 6, 28, 18)},  // after the era turned
    };
    for (const auto& c : cases) {
        // Drops the instance of the previous case. Without it GetInstance would return the old one
        // and this case's server would see no request.
        NetworkTime::Reset();
        LoopbackServer server(Always(Reply(c.seconds, c.fraction)));
        Use(server.port);
        const NetworkTime& clock = *NetworkTime::GetInstance();
        EXPECT_TRUE(clock.isInitNetworkTime);
        EXPECT_EQ(server.Requests(), 1);
        EXPECT_EQ(clock.initNetWorkTime, c.synced);
        // The two start times are a pair: later times are the server's time plus the local clock's
        // distance from this one.
        EXPECT_EQ(clock.initLocalTime, LocalClock());
        EXPECT_EQ(NetworkTime::GetInstance(), &clock) << "one instance, asked once";
        EXPECT_EQ(server.Requests(), 1);

        // The expected times are relative to the sync, so it does not matter that clockMs keeps
        // its value from the previous case. The two steps add up to 90 + 3600 = 3690 s.
        clockMs += 90'000;
        EXPECT_EQ(clock.GetCurrentTime(), c.synced.AddSeconds(90));
        clockMs += 3'600'000;  // the player moves the phone's clock: the network clock moves with it
        EXPECT_EQ(clock.GetCurrentTime(), c.synced.AddSeconds(3690));
    }
    // Still the instance of the second case, although its server has ended. It now stands at
    // 06:28:18 + 3690 s = 07:29:48 on 7 February 2036, so today's midnight is the 7th and day 1 is
    // the 8th.
    const NetworkTime& clock = *NetworkTime::GetInstance();
    EXPECT_EQ(clock.GetDay(1), At(2036, 2, 8, 0, 0, 0));
    EXPECT_EQ(clock.GetTodayZeroTime(), Expand::ToTimeStamp(At(2036, 2, 7, 0, 0, 0)));
}

TEST_F(NetworkTimeTest, WithoutAValidReplyBothServersAreAskedOnceAndTheLocalClockServes) {
    const struct {
        const char* name;
        LoopbackServer::Answer answer;
        const char* logged;
    } cases[] = {
        {"wrong mode", Always(Reply(k2024, 0, 3)), "mode is 3"},
        {"zero transmit time", Always(Reply(0, 0)), "transmit time is zero"},
        {"stratum 0", Always(Reply(k2024, 0, 4, 0)), "stratum is 0"},
        {"time-out", [](std::span<const std::uint8_t>) { return std::optional<std::vector<std::uint8_t>>(); },
         "no reply within 50 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkTime::Reset();
        log.Clear();
        LoopbackServer server(c.answer);
        // The short time-out keeps the silent case to about 100 ms for both servers, and its value
        // appears in the expected message.
        Use(server.port, 50);
        const NetworkTime& clock = *NetworkTime::GetInstance();
        EXPECT_FALSE(clock.isInitNetworkTime);
        EXPECT_EQ(server.Requests(), 2) << "the first server, then the fallback";
        // One message per server is required. The counts of both levels are added, so the test
        // does not fix the level of either message.
        EXPECT_EQ(log.Count(LogLevel::Info, c.logged) + log.Count(LogLevel::Error, c.logged), 2u);
        // The local clock takes the place of the server's time, so later reads give plain local
        // time.
        EXPECT_EQ(clock.initNetWorkTime, LocalClock());
        clockMs += 1000;
        EXPECT_EQ(clock.GetCurrentTime(), LocalClock());
    }
}

TEST_F(NetworkTimeTest, TheFallbackServerAnswersWhenTheFirstHasNone) {
    LoopbackServer server(Always(Reply(k2024, 0)));
    Use(server.port);
    NetworkTime::settings.firstServer = "127.0.0.2";  // loopback too, where nothing listens
    const NetworkTime& clock = *NetworkTime::GetInstance();
    EXPECT_TRUE(clock.isInitNetworkTime);
    EXPECT_EQ(clock.initNetWorkTime, At(2024, 1, 1, 0, 0, 0));
    // Only the fallback's query can reach this server, so one request shows that the first query
    // went elsewhere.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(NetworkTimeTest, ThreadsAskingTogetherGetOneInstanceAndOneQuery) {
    LoopbackServer server(Always(Reply(k2024, 0)));
    Use(server.port);
    std::array<const NetworkTime*, 4> seen{};
    std::vector<std::thread> askers;
    // Each thread writes its own array element, and the elements are read only after the joins, so
    // they need no lock. The reference stays valid because the array outlives the threads.
    for (auto& s : seen) askers.emplace_back([&s] { s = NetworkTime::GetInstance(); });
    for (auto& t : askers) t.join();  // each query ends within its receive time-out
    for (const NetworkTime* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(seen[0]->isInitNetworkTime);
}

// chronyd serving its own clock on a loopback port, never touching the system clock (-x), stopped
// when this ends.
class Chronyd {
public:
    // Looks in fixed folders because system folders such as /usr/sbin are often not in a normal
    // user's search path. An empty result makes the test skip.
    static std::string Find() {
        for (const char* dir : {"/usr/sbin", "/sbin", "/usr/local/sbin", "/usr/bin"}) {
            const std::string path = std::string(dir) + "/chronyd";
            if (::access(path.c_str(), X_OK) == 0) return path;
        }
        return {};
    }
    Chronyd(const std::string& program, const std::string& folder, std::uint16_t port)
        : output(folder + "/chronyd.log") {
        const std::string config = folder + "/chrony.conf";
        // With "local" the daemon answers although it has no time source of its own, at a stratum
        // the client accepts. The command port and socket are turned off, so it needs no system
        // folder and does not collide with a chronyd already running.
        engine::Files::WriteAllText(config, "port " + std::to_string(port) +
                                                "\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 8\n"
                                                "cmdport 0\nbindcmdaddress /\npidfile " +
                                                folder + "/chronyd.pid\n");
        // The daemon is told to run as the current user, so it has no need to change accounts. A
        // user id without an account entry gives null, hence the other name.
        const passwd* user = ::getpwuid(::getuid());
        const std::string userName = user ? user->pw_name : "root";
        std::vector<std::string> args = {program, "-x", "-d", "-u", userName, "-f", config};
        // These pointers lead into the strings of args, which must not change until the spawn is
        // done. The closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Sends the child's output to the log file and its error output to the same place, so
        // Said() can explain a failed start.
        posix_spawn_file_actions_t files;
        ::posix_spawn_file_actions_init(&files);
        ::posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::posix_spawn_file_actions_adddup2(&files, 1, 2);
        // The call returns its error as a value. A pid of -1 means no process, and the other
        // methods rely on that.
        if (::posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&files);
    }
    ~Chronyd() {
        if (!Running()) return;
        ::kill(pid_, SIGTERM);
        // Up to 500 checks 10 ms apart, about 5 s, for an orderly end. Only then is the process
        // killed, and the blocking wait collects it so that no zombie stays behind.
        for (int i = 0; i < 500 && Running(); ++i) std::this_thread::sleep_for(10ms);
        if (Running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Not const, because asking also reaps a child that has ended. The pid is forgotten then,
    // since the system may give the number to another process that must not receive our signals.
    bool Running() {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;  // ended and reaped
        return pid_ > 0;
    }
    std::string Said() const {
        return engine::Files::FileExists(output) ? engine::Files::ReadAllText(output) : "";
    }

private:
    std::string output;
    pid_t pid_ = -1;
};

TEST_F(NetworkTimeTest, SyncsWithARealNtpServer) {
    const std::string program = Chronyd::Find();
    if (program.empty())
        GTEST_SKIP() << "chronyd is missing (Debian package chrony, installed by ./dev setup)";
    std::uint16_t port = 0;
    {
        // The inner scope closes the probe before chronyd starts, which needs to bind the same
        // port.
        engine::UdpSocket probe;  // a port that is free now
        probe.Bind({engine::Ipv4Endpoint::kLoopback, 0});
        port = probe.LocalEndpoint().port;
    }
    Chronyd chronyd(program, dataDir, port);
    bool answers = false;
    // A refused try costs about 100 ms, so 50 tries give the daemon some 5 s to come up. Tries
    // that run into the 200 ms time-out take longer.
    for (int attempt = 0; attempt < 50 && !answers; ++attempt) {
        // Checked in each pass, since the daemon can also end after a successful spawn. That
        // counts as an unsuitable machine and not as a failed test.
        if (!chronyd.Running()) GTEST_SKIP() << "chronyd could not start here: " << chronyd.Said();
        try {
            // Asks directly and not through GetInstance, which would keep the failure of an early
            // try as its result.
            NetworkTime::Ask("127.0.0.1", port, 200);
            answers = true;
        } catch (const NtpError&) {
            std::this_thread::sleep_for(100ms);  // not bound yet: the refusal comes at once
        }
    }
    ASSERT_TRUE(answers) << "chronyd did not answer within 50 tries: " << chronyd.Said();

    // A name instead of an address, so this sync also has to resolve its server.
    NetworkTime::settings.firstServer = "localhost";
    NetworkTime::settings.secondServer = "localhost";
    NetworkTime::settings.port = port;
    const NetworkTime& clock = *NetworkTime::GetInstance();
    ASSERT_TRUE(clock.isInitNetworkTime) << chronyd.Said();
    // chronyd serves the system clock, which the local clock reads too.
    EXPECT_NEAR(static_cast<double>(Expand::ToTimeStamp(clock.GetCurrentTime())),
                static_cast<double>(std::time(nullptr)), 5.0);
}

}  // namespace
