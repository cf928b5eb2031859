/*
 * Tests NetworkAddress: building it from a name and port, the dotted text of a 32-bit IP,
 * equality, single-byte access and the string forms. The IP is kept in the byte order of
 * sockaddr_in's s_addr, as the raw-byte copy in the dotted-text test shows. Most checks run over
 * case tables, with SCOPED_TRACE naming the failing row.
 */
#include "network/Network_NetworkAddress.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One row: the name and port passed in, and the dotted IP, port and text expected back.
struct ResolveCase {
    const char* name;
    int port;
    const char* dotted;
    int expectedPort;
    const char* text;
};

TEST(NetworkAddress, ResolvesNamesAndPorts)
{
    const ResolveCase cases[] = {
        {nullptr, 0, "0.0.0.0", 0, ""},
        {"127.0.0.1", 3000, "127.0.0.1", 3000, "127.0.0.1"},
        {"localhost", 80, "127.0.0.1", 80, "localhost"},
        // The all-ones address stands for "no address".
        {"255.255.255.255", 1, "0.0.0.0", 1, "255.255.255.255"},
        // A name that does not resolve keeps its text and gives address 0.
        {"no.such.host.invalid", 5, "0.0.0.0", 5, "no.such.host.invalid"},
        // Ports are unsigned 16-bit: the top half is valid, the rest is 0.
        {"10.1.2.3", 40000, "10.1.2.3", 40000, "10.1.2.3"},
        {"10.1.2.3", 65535, "10.1.2.3", 65535, "10.1.2.3"},
        {"10.1.2.3", -1, "10.1.2.3", 0, "10.1.2.3"},
        {"10.1.2.3", 65536, "10.1.2.3", 0, "10.1.2.3"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(none)");
        NetworkAddress a(c.name, c.port);
        EXPECT_EQ(a.GetPort(), c.expectedPort);
        EXPECT_EQ(NetworkAddress::DottedText(a.GetIp()), c.dotted);
        EXPECT_EQ(a.GetText(), c.text);
        // Every case, including unresolved ones, yields an AF_INET socket address.
        EXPECT_EQ(a.GetSockAddr().sin_family, AF_INET);
    }
}

TEST(NetworkAddress, DottedTextOfOneTwoAndThreeDigitBytes)
{
    const struct {
        unsigned char bytes[4];
        const char* dotted;
    } cases[] = {
        {{0, 0, 0, 0}, "0.0.0.0"},
        {{255, 255, 255, 255}, "255.255.255.255"},
        {{9, 10, 99, 100}, "9.10.99.100"},
        {{101, 110, 200, 7}, "101.110.200.7"},
        {{127, 0, 0, 1}, "127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dotted);
        std::uint32_t ip = 0;
        // The bytes are copied in memory order, so {127, 0, 0, 1} reads back as 127.0.0.1.
        std::memcpy(&ip, c.bytes, sizeof ip);
        EXPECT_EQ(NetworkAddress::DottedText(ip), c.dotted);
        sockaddr_in system{};
        system.sin_addr.s_addr = ip;
        // Building from a sockaddr_in fills the text with the dotted form.
        EXPECT_EQ(NetworkAddress(system).GetText(), c.dotted);
    }
}

TEST(NetworkAddress, EqualityIgnoresText)
{
    NetworkAddress a("127.0.0.1", 4000);
    NetworkAddress b("localhost", 4000);
    EXPECT_NE(a.GetText(), b.GetText());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_NE(a, NetworkAddress("127.0.0.1", 4001));
    EXPECT_NE(a, NetworkAddress("127.0.0.2", 4000));
}

TEST(NetworkAddress, BytesTextAndString)
{
    NetworkAddress a("192.168.1.20", 3000);
    // Byte indexes count from 1 at the first dotted byte. Indexes 0 and 5 fall outside 1..4 and
    // give 0.
    EXPECT_EQ(a.GetIpByte(1), 192);
    EXPECT_EQ(a.GetIpByte(2), 168);
    EXPECT_EQ(a.GetIpByte(3), 1);
    EXPECT_EQ(a.GetIpByte(4), 20);
    EXPECT_EQ(a.GetIpByte(0), 0);
    EXPECT_EQ(a.GetIpByte(5), 0);
    // ToString joins the text and the port with " : ".
    EXPECT_EQ(a.ToString(), "192.168.1.20 : 3000");

    NetworkAddress named("localhost", 7);
    // UpdateText replaces the name it was built from with the dotted IP.
    named.UpdateText();
    EXPECT_EQ(named.GetText(), "127.0.0.1");
    // A default address has empty text and port 0.
    EXPECT_EQ(NetworkAddress().ToString(), " : 0");
}

} // namespace
