/*
 * Derives a client's key from its address, widening from the peer to its network; the text
 * overload parses, then relies on the other.
 */
#include "common/ClientKey.h"

#include <algorithm>

namespace server {
namespace {

namespace asio = boost::asio;

/// The address with all but its first bits cleared, and their count: "2001:db8:1::/48".
std::string prefixOf(const asio::ip::address_v6& address, std::size_t bits) {
    asio::ip::address_v6::bytes_type bytes = address.to_bytes();
    // Clears whole bytes only, so `bits` must be a multiple of 8: 48 keeps the first 6 bytes.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bits / 8), bytes.end(), 0);
    return asio::ip::make_address_v6(bytes).to_string() + "/" + std::to_string(bits);
}

std::string prefixOf(const asio::ip::address_v4& address, std::size_t bits) {
    // Shifting 32 bits by 32 is undefined, hence the case for 0; 24 gives 0xffffff00.
    const std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
    return asio::ip::make_address_v4(address.to_uint() & mask).to_string() + "/" + std::to_string(bits);
}

}  // namespace

ClientKey ClientKey::of(const asio::ip::address& address) {
    // Comes first because a mapped address still counts as v6: its leading 80 bits are zero, so
    // all mapped clients would share the network ::/48.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return of(asio::ip::address(asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6())));
    if (address.is_v4()) {
        const std::string text = address.to_string();
        return {text, text, prefixOf(address.to_v4(), 24)};
    }
    return {address.to_string(), prefixOf(address.to_v6(), 64), prefixOf(address.to_v6(), 48)};
}

ClientKey ClientKey::of(const std::string& address) {
    boost::system::error_code error;
    const asio::ip::address parsed = asio::ip::make_address(address, error);
    if (error) return {address, address, address};
    return of(parsed);
}

}  // namespace server
