#pragma once

#include "core/Core_String.h"

#include <netinet/in.h>

#include <cstdint>

namespace Network {

// An IPv4 socket address and the text it was made from. Two addresses are
// equal when port and address are equal; the text is not compared.
class NetworkAddress {
public:
    // Any address (0.0.0.0), port 0, empty text.
    NetworkAddress();
    NetworkAddress(const char* name, int port);
    NetworkAddress(const Core::String& name, int port);
    // Taken from a system address; the text is its dotted form.
    explicit NetworkAddress(const sockaddr_in& address);

    // A dotted address or a host name. 255.255.255.255 and names that do not
    // resolve give address 0; a port outside 1..65535 gives port 0.
    void Resolve(const char* name, int port);
    // Text := the dotted form of the address.
    void UpdateText();
    // "<text> : <port>".
    Core::String ToString() const;

    int GetPort() const;
    void SetPort(int port);
    // The address as stored (network byte order).
    std::uint32_t GetIp() const { return m_address.sin_addr.s_addr; }
    void SetIp(std::uint32_t ip) { m_address.sin_addr.s_addr = ip; }
    // Byte n (1..4) of the dotted form; 0 for any other n.
    int GetIpByte(int n) const;
    const sockaddr_in& GetSockAddr() const { return m_address; }
    sockaddr_in& GetSockAddr() { return m_address; }
    const Core::String& GetText() const { return m_text; }
    void SetText(const Core::String& text) { m_text = text; }

    bool operator==(const NetworkAddress& other) const;
    bool operator!=(const NetworkAddress& other) const { return !(*this == other); }

    // The dotted form of an address in network byte order.
    static Core::String DottedText(std::uint32_t ip);

private:
    sockaddr_in m_address;
    Core::String m_text;
};

} // namespace Network

using Network::NetworkAddress;
