#pragma once
// UDP over IPv4 on POSIX sockets: datagram sockets whose receive waits at most a set time, and the
// lookup of a host's IPv4 addresses. Failures throw IoError naming the peer and the cause. A socket
// belongs to one thread at a time; different sockets may be used on different threads.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/io/IoError.h"

namespace engine {

struct Ipv4Endpoint {
    std::uint32_t address = 0;  // host byte order: 0x7f000001 is 127.0.0.1
    std::uint16_t port = 0;

    static constexpr std::uint32_t kLoopback = 0x7f000001;

    std::string ToString() const;  // "127.0.0.1:123"
    friend bool operator==(const Ipv4Endpoint&, const Ipv4Endpoint&) = default;
};

namespace Udp {
// The IPv4 addresses of `host` (a name or a dotted quad) in the resolver's order, never empty; throws
// IoError when the name has none. Blocks for as long as the system resolver takes.
std::vector<std::uint32_t> LookupIpv4(const std::string& host);
}  // namespace Udp

class UdpSocket {
public:
    // An IPv4 datagram socket, unbound; receives wait for ever until a time-out is set.
    UdpSocket();
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // The longest one Receive waits; zero or less waits for ever.
    void SetReceiveTimeout(std::chrono::milliseconds timeout);
    // Port 0 lets the system pick a free one (LocalEndpoint tells which).
    void Bind(Ipv4Endpoint local);
    Ipv4Endpoint LocalEndpoint() const;
    // Send then goes to `peer`, and only its datagrams are received; a peer that turns out to have
    // no socket on that port makes the next Receive throw.
    void Connect(Ipv4Endpoint peer);
    void Send(std::span<const std::uint8_t> datagram);
    void SendTo(std::span<const std::uint8_t> datagram, Ipv4Endpoint peer);
    // Waits for one datagram and copies it into `buffer`, cutting a longer one to fit. Its length (at
    // most the buffer's), or none when the time-out passed first. `from`, when given, gets the sender.
    std::optional<std::size_t> Receive(std::span<std::uint8_t> buffer, Ipv4Endpoint* from = nullptr);
    // Closing twice, or a moved-from socket, does nothing.
    void Close();

private:
    int fd_ = -1;
    std::chrono::milliseconds timeout_{0};
    std::string peer_;  // for error texts: "udp" or the connected peer
};

}  // namespace engine
