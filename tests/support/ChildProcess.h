#pragma once
// A forked child process for tests that kill a run midway: the child runs a body that may report
// numbers through a pipe; the parent reads them, kills the child with SIGKILL, or waits for it to end
// by itself (a body may kill its own process at a chosen point). Ended and reaped at the latest when
// this goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "engine/io/KeyValueStore.h"

namespace testsupport {

class ChildProcess {
public:
    // Only a child that hangs or dies without a word makes the parent wait this long for a report.
    static constexpr int kReportBoundMs = 30000;

    // Runs `body(reportFd)` in a child, which then exits with status 0.
    template <class Body>
    explicit ChildProcess(Body body) {
        engine::SaveStore::Reset();  // no open database may cross the fork
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            body(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~ChildProcess() {
        Kill();
        if (fd_ >= 0) ::close(fd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0 && fd_ >= 0; }

    // A report from the child's side: its process ends (status 3) when the parent is gone.
    static void Report(int fd, std::int64_t n) {
        if (::write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
    }

    // Reads the next report; false when the child ended or stayed silent for the whole bound.
    bool Next(std::int64_t& n) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, kReportBoundMs) != 1) return false;
        return ReadOne(n);
    }

    // Ends the child, then hands every report it made before it died to `seen`. True when it died of
    // the kill, not on its own.
    template <class Seen>
    bool Kill(Seen seen) {
        const bool killed = Kill();
        std::int64_t n;
        while (ReadOne(n)) seen(n);  // the write end is closed now: this stops at the end
        return killed;
    }

    // Waits until the child ends by itself. True when it died of SIGKILL, false when it exited (or
    // was never started).
    bool WaitKilled() {
        if (pid_ <= 0) return false;
        int status = 0;
        const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    bool Kill() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        return WaitKilled();
    }
    bool ReadOne(std::int64_t& n) {
        std::size_t got = 0;
        auto* bytes = reinterpret_cast<char*>(&n);
        while (got < sizeof n) {
            const ssize_t r = ::read(fd_, bytes + got, sizeof n - got);
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
};

}  // namespace testsupport
