#pragma once
// HTTP servers on the loopback address for tests that fetch, each on a port of its own (port 0): one
// that answers through cpp-httplib handlers, one that takes connections and never answers. Targets that
// include this link cpp-httplib. Every wait on a server thread is bounded.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace testsupport {

inline std::string LoopbackUrl(int port, std::string_view path) {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        // Nothing sent to the loopback address may go through a proxy.
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        // One request per connection: a connection kept open by a client would hold the server's stop
        // until its keep-alive time ran out.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            finished_ = true;
        });
        // The server can only be stopped once it runs.
        for (int i = 0; i < 5000 && !server_.is_running() && !finished_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHttpServer() {
        if (!thread_.joinable()) return;
        for (int i = 0; i < 5000 && !finished_; ++i) {
            server_.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!finished_) {
            std::fputs("the loopback HTTP server did not stop\n", stderr);
            std::abort();
        }
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Listening and accepting.
    bool Running() const { return port_ > 0 && server_.is_running(); }
    int port() const { return port_; }
    std::string Url(std::string_view path) const { return LoopbackUrl(port_, path); }
    httplib::Server& server() { return server_; }

    // Answers GET `path` with `status` and `body`.
    void Serve(const std::string& path, int status, std::string body,
               std::string contentType = "application/octet-stream") {
        server_.Get(path, [status, body = std::move(body), contentType = std::move(contentType)](
                              const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, contentType.c_str());
        });
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// Listens on the loopback address and never accepts: connections complete in the kernel's backlog and
// then hear nothing, as from a server that hangs.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Running() const { return port_ > 0; }
    std::string Url(std::string_view path) const { return LoopbackUrl(port_, path); }

private:
    int fd_ = -1;
    int port_ = -1;
};

// A loopback port on which nothing listens: connecting to it is refused at once.
inline int ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace testsupport
