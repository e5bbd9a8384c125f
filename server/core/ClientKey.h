#pragma once

#include <boost/asio/ip/address.hpp>
#include <string>

namespace server {

/// Who a connection comes from, as every share of the server counts it. A stranger has addresses by the thousand: a
/// whole IPv4 /24 behind one router or rented at once, or an IPv6 site's 65,536 /64s. So the shares go by network
/// first and by address within it. Made once, as the connection is accepted, and carried with each of its requests, so
/// that nothing parses the address again.
struct ClientKey {
    /// The peer's address as both listeners write it: an IPv4 address that reached an IPv6 socket loses its prefix.
    std::string peer;
    /// One machine or household: the IPv4 address, or the IPv6 /64 that one subscriber is given.
    std::string address;
    /// One site: the IPv4 /24, or the IPv6 /48.
    std::string network;

    static ClientKey of(const boost::asio::ip::address& address);
    /// The same from its text; what does not parse is an address and a network of its own.
    static ClientKey of(const std::string& address);

    bool operator==(const ClientKey&) const = default;
};

}  // namespace server
