/*
 * Checks IPv4 lookup and datagram traffic with real sockets that talk to each other over the
 * loopback address.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/io/Udp.h"

using engine::Ipv4Endpoint;
using engine::UdpSocket;
using namespace std::chrono_literals;

namespace {

// Port 0 lets the system choose a free port, so tests can't clash over a fixed one; LocalEndpoint
// then tells which it is.
UdpSocket BoundToLoopback() {
    UdpSocket s;
    s.Bind({Ipv4Endpoint::kLoopback, 0});
    return s;
}

TEST(UdpTest, LooksUpDottedQuadsAndLocalhostAsIpv4) {
    EXPECT_EQ(engine::Udp::LookupIpv4("127.0.0.1"), std::vector<std::uint32_t>{Ipv4Endpoint::kLoopback});
    EXPECT_EQ(engine::Udp::LookupIpv4("localhost").front(), Ipv4Endpoint::kLoopback);
    EXPECT_THROW(engine::Udp::LookupIpv4("::1"), engine::IoError) << "an IPv6 address is no IPv4 one";
    // The address is a number with its first part in the highest byte: c0 a8 01 02 reads
    // 192.168.1.2.
    EXPECT_EQ(Ipv4Endpoint({0xc0a80102, 123}).ToString(), "192.168.1.2:123");
}

TEST(UdpTest, ConnectedSocketsExchangeDatagramsAndCutLongOnesToFit) {
    UdpSocket server = BoundToLoopback();
    // Bounds the wait, so a lost datagram fails the test instead of hanging it.
    server.SetReceiveTimeout(5s);
    UdpSocket client;
    client.SetReceiveTimeout(5s);
    client.Connect(server.LocalEndpoint());

    const std::array<std::uint8_t, 3> hello{1, 2, 3};
    client.Send(hello);
    std::array<std::uint8_t, 8> buffer{};
    Ipv4Endpoint from;
    ASSERT_EQ(server.Receive(buffer, &from), 3u);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(from, client.LocalEndpoint());

    const std::array<std::uint8_t, 5> reply{9, 8, 7, 6, 5};
    server.SendTo(reply, from);
    std::array<std::uint8_t, 2> small{};
    // The reply has five bytes and the buffer two: Receive fills the buffer and returns 2, not the
    // full length.
    ASSERT_EQ(client.Receive(small), 2u);
    EXPECT_EQ(small[1], 8);
}

TEST(UdpTest, ReceiveEndsAtItsTimeOutAndReportsAPeerWithoutSocket) {
    UdpSocket quiet = BoundToLoopback();
    quiet.SetReceiveTimeout(20ms);
    std::array<std::uint8_t, 4> buffer{};
    // Running out of time is an ordinary result and no exception.
    EXPECT_EQ(quiet.Receive(buffer), std::nullopt);

    // A port nobody holds: the refusal comes back to the connected socket.
    Ipv4Endpoint gone;
    {
        UdpSocket s = BoundToLoopback();
        gone = s.LocalEndpoint();
    }
    UdpSocket client;
    client.SetReceiveTimeout(5s);
    client.Connect(gone);
    client.Send(buffer);
    // Sending itself goes through; the refusal arrives afterwards and is reported by the next
    // Receive.
    EXPECT_THROW(client.Receive(buffer), engine::IoError);
}

}  // namespace
