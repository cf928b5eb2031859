/*
 * Wraps an IPv4 socket address. Name-based constructors go through Resolve, which zeroes the
 * address, sets the port, then parses a dotted address or falls back to a host lookup while
 * keeping the given text. The sockaddr_in constructor copies only port and address and derives its
 * text with DottedText, a hand-written formatter.
 */
#include "network/Network_NetworkAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace Network {

NetworkAddress::NetworkAddress()
{
    Resolve(nullptr, 0);
}

NetworkAddress::NetworkAddress(const char* name, int port)
{
    Resolve(name, port);
}

NetworkAddress::NetworkAddress(const Core::String& name, int port)
{
    Resolve(name.c_str(), port);
}

NetworkAddress::NetworkAddress(const sockaddr_in& address)
{
    // Zeroing first leaves sin_zero and other uncopied bytes at zero, so raw copies such as
    // WriteRecord's contain nothing left over.
    std::memset(&m_address, 0, sizeof(m_address));
    m_address.sin_family = AF_INET;
    m_address.sin_port = address.sin_port;
    m_address.sin_addr = address.sin_addr;
    UpdateText();
}

void NetworkAddress::Resolve(const char* name, int port)
{
    std::memset(&m_address, 0, sizeof(m_address));
    m_address.sin_family = AF_INET;
    m_text.clear();
    SetPort(port);
    if (!name || !*name)
        return;
    m_text = name;
    in_addr parsed{};
    std::uint32_t ip = 0;
    // A literal dotted address is used without a lookup. Otherwise getaddrinfo is asked for IPv4
    // and only the first result is taken. A failed lookup leaves ip at 0, while the text keeps the
    // name as given.
    if (inet_pton(AF_INET, name, &parsed) == 1) {
        ip = parsed.s_addr;
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* result = nullptr;
        if (getaddrinfo(name, nullptr, &hints, &result) == 0 && result) {
            ip = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
        }
        if (result)
            freeaddrinfo(result);
    }
    // The all-ones address doubles as "no address".
    if (ip == INADDR_NONE)
        ip = 0;
    m_address.sin_addr.s_addr = ip;
}

void NetworkAddress::UpdateText()
{
    m_text = DottedText(m_address.sin_addr.s_addr);
}

Core::String NetworkAddress::DottedText(std::uint32_t ip)
{
    // By hand: every datagram read names its sender, and the system's
    // formatter goes through printf.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&ip);
    char text[INET_ADDRSTRLEN];
    char* at = text;
    // Memory order of a network-order address is dotted order. The checks drop leading zeros but
    // keep inner ones: 105 prints "105", 10 prints "10", 7 prints "7". At most 15 characters are
    // written, which fits in INET_ADDRSTRLEN.
    for (int i = 0; i < 4; ++i) {
        const unsigned value = bytes[i];
        if (value >= 100)
            *at++ = static_cast<char>('0' + value / 100);
        if (value >= 10)
            *at++ = static_cast<char>('0' + value / 10 % 10);
        *at++ = static_cast<char>('0' + value % 10);
        if (i < 3)
            *at++ = '.';
    }
    return Core::String(text, static_cast<std::size_t>(at - text));
}

Core::String NetworkAddress::ToString() const
{
    Core::String result = m_text;
    result += " : ";
    result += Core::IntToString(GetPort());
    return result;
}

int NetworkAddress::GetPort() const
{
    // Converts the stored network-order port back to host order.
    return ntohs(m_address.sin_port);
}

void NetworkAddress::SetPort(int port)
{
    // Ports are unsigned 16-bit: 32768 and above are ordinary ports.
    m_address.sin_port = (port > 0 && port <= 65535) ? htons(static_cast<std::uint16_t>(port)) : 0;
}

int NetworkAddress::GetIpByte(int n) const
{
    // n is 1-based and counts bytes in memory order, so byte 1 is the first part of the dotted
    // form.
    if (n < 1 || n > 4)
        return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&m_address.sin_addr.s_addr);
    return bytes[n - 1];
}

bool NetworkAddress::operator==(const NetworkAddress& other) const
{
    // Family and text are ignored; only the raw port and address words are compared.
    return m_address.sin_port == other.m_address.sin_port &&
           m_address.sin_addr.s_addr == other.m_address.sin_addr.s_addr;
}

} // namespace Network
