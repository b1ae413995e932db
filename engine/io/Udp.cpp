/*
 * Wraps one IPv4 datagram socket per object and turns failed system calls into IoError with the
 * system's own text. Addresses and ports are held in host byte order and converted where they
 * cross into the socket calls. Sends retry when a signal interrupts them; a receive runs a poll
 * and a non-blocking read in a loop until a datagram arrives or the deadline passes. The stored
 * peer text serves error messages and changes once a connect has succeeded.
 */
#include "engine/io/Udp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

namespace {

[[noreturn]] void FailErrno(const std::string& what, const std::string& peer) {
    throw IoError("udp " + what + " " + peer + ": " + std::generic_category().message(errno));
}

sockaddr_in ToSockaddr(Ipv4Endpoint e) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(e.port);
    a.sin_addr.s_addr = htonl(e.address);
    return a;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& a) {
    return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

}  // namespace

std::string Ipv4Endpoint::ToString() const {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xff) + "." +
           std::to_string((address >> 8) & 0xff) + "." + std::to_string(address & 0xff) + ":" +
           std::to_string(port);
}

std::vector<std::uint32_t> Udp::LookupIpv4(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;  // IPv4 only: the sockets here are IPv4
    // Without a socket type the resolver lists the same address once for each type it supports.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0) {
        // For EAI_SYSTEM the real cause is in errno; the other codes have their own texts.
        const std::string cause =
            rc == EAI_SYSTEM ? std::generic_category().message(errno) : ::gai_strerror(rc);
        throw IoError("cannot look up the IPv4 address of \"" + host + "\": " + cause);
    }
    std::vector<std::uint32_t> addresses;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr) continue;
        const std::uint32_t address =
            ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    if (addresses.empty()) throw IoError("\"" + host + "\" has no IPv4 address");
    return addresses;
}

UdpSocket::UdpSocket() : peer_("socket") {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) FailErrno("cannot open a", peer_);
}

UdpSocket::~UdpSocket() {
    Close();
}

// The source is left with -1, so its destructor closes nothing.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), timeout_(other.timeout_), peer_(std::move(other.peer_)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    // Moving onto itself would otherwise close the descriptor it is about to take.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        timeout_ = other.timeout_;
        peer_ = std::move(other.peer_);
    }
    return *this;
}

void UdpSocket::Close() {
    // The member becomes -1 before the close, so a second call cannot close a descriptor number
    // the system has since given to something else.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void UdpSocket::SetReceiveTimeout(std::chrono::milliseconds timeout) {
    timeout_ = timeout;
}

void UdpSocket::Bind(Ipv4Endpoint local) {
    const sockaddr_in a = ToSockaddr(local);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        FailErrno("cannot bind", local.ToString());
}

Ipv4Endpoint UdpSocket::LocalEndpoint() const {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) FailErrno("cannot name", peer_);
    return FromSockaddr(a);
}

// Sends nothing: the kernel just records the peer as target and filter. A failure leaves peer_ as
// it was.
void UdpSocket::Connect(Ipv4Endpoint peer) {
    const sockaddr_in a = ToSockaddr(peer);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        FailErrno("cannot connect to", peer.ToString());
    peer_ = peer.ToString();
}

void UdpSocket::Send(std::span<const std::uint8_t> datagram) {
    for (;;) {
        // A datagram goes out whole or not at all, so the count returned needs no check.
        if (::send(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL) >= 0) return;
        if (errno != EINTR) FailErrno("cannot send to", peer_);
    }
}

void UdpSocket::SendTo(std::span<const std::uint8_t> datagram, Ipv4Endpoint peer) {
    const sockaddr_in a = ToSockaddr(peer);
    for (;;) {
        if (::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&a), sizeof a) >= 0)
            return;
        if (errno != EINTR) FailErrno("cannot send to", peer.ToString());
    }
}

std::optional<std::size_t> UdpSocket::Receive(std::span<std::uint8_t> buffer, Ipv4Endpoint* from) {
    using Clock = std::chrono::steady_clock;
    // A deadline rather than the socket's own time-out: interruptions and datagrams that vanish
    // between poll and recv (a bad checksum) must not stretch the wait.
    const bool forever = timeout_.count() <= 0;
    const Clock::time_point deadline = Clock::now() + timeout_;
    for (;;) {
        int waitMs = -1;
        if (!forever) {
            // Rounded up: 0.4 ms left waits 1 ms, where rounding down would give 0 and end the
            // wait early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            // A longer wait is split: poll returns 0 and the loop goes round with what is left.
            waitMs = static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            FailErrno("cannot wait on", peer_);
        }
        if (ready == 0) continue;  // the deadline check above ends the wait
        sockaddr_in a{};
        socklen_t size = sizeof a;
        // Must not block, since the datagram that poll announced may be gone by now; that shows as
        // EAGAIN and the loop waits on. An error pending on the socket, such as a refused port
        // after Connect, also wakes poll and is reported here.
        const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&a), &size);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            FailErrno("cannot receive from", peer_);
        }
        if (from) *from = FromSockaddr(a);
        // An empty datagram gives 0, which differs from none.
        return static_cast<std::size_t>(n);
    }
}

}  // namespace engine
