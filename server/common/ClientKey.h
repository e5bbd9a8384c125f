#pragma once

#include <boost/asio/ip/address.hpp>
#include <string>
#include <utility>

namespace server {

/// An address and its network, as every share of the server counts what they hold (common/Shares.h).
struct Holder {
    /// One site: the IPv4 /24, or the IPv6 /48.
    std::string network;
    /// One machine or household: the IPv4 address, or the IPv6 /64 that one subscriber is given.
    std::string address;

    bool operator==(const Holder&) const = default;
};

/// Who a connection comes from, as every share of the server counts it. A stranger has addresses by the thousand: a
/// whole IPv4 /24 behind one router or rented at once, or an IPv6 site's 65,536 /64s. So the shares go by network
/// first and by address within it. Made once, as the connection is accepted, and carried with each of its requests, so
/// that nothing parses the address again. It is the holder that the shares count, as it is.
struct ClientKey : Holder {
    /// The peer's address as both listeners write it: an IPv4 address that reached an IPv6 socket loses its prefix.
    std::string peer;

    ClientKey() = default;
    ClientKey(std::string peer, std::string address, std::string network)
        : Holder{std::move(network), std::move(address)}, peer(std::move(peer)) {}

    static ClientKey of(const boost::asio::ip::address& address);
    /// The same from its text; what does not parse is an address and a network of its own.
    static ClientKey of(const std::string& address);

    bool operator==(const ClientKey&) const = default;
};

}  // namespace server
