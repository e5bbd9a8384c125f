#include "core/ProvenAddresses.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>

namespace server {

namespace asio = boost::asio;

void ProvenAddresses::record(const std::string& playerId, const std::string& address, Seconds now) {
    const std::lock_guard lock(lock_);
    // A player who moves from network to network leaves a proof behind each time.
    if (now - lastSweep_ > kLifetime) {
        std::erase_if(lastProof_, [now](const auto& proof) { return now - proof.second > kLifetime; });
        lastSweep_ = now;
    }
    lastProof_[{playerId, canonical(address)}] = now;
}

bool ProvenAddresses::contains(const std::string& playerId, const std::string& address, Seconds now) const {
    const std::lock_guard lock(lock_);
    const auto proof = lastProof_.find({playerId, canonical(address)});
    return proof != lastProof_.end() && now - proof->second <= kLifetime;
}

std::string ProvenAddresses::canonical(const std::string& address) {
    boost::system::error_code error;
    const asio::ip::address parsed = asio::ip::make_address(address, error);
    if (error) return address;
    if (parsed.is_v6() && parsed.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, parsed.to_v6()).to_string();
    return parsed.to_string();
}

std::string ProvenAddresses::networkOf(const std::string& address) {
    // The bytes of an IPv6 address that name its network.
    constexpr std::size_t kNetworkBytes = 8;
    const std::string plain = canonical(address);
    boost::system::error_code error;
    const asio::ip::address parsed = asio::ip::make_address(plain, error);
    if (error || !parsed.is_v6()) return plain;
    asio::ip::address_v6::bytes_type bytes = parsed.to_v6().to_bytes();
    std::fill(bytes.begin() + kNetworkBytes, bytes.end(), 0);
    return asio::ip::make_address_v6(bytes).to_string() + "/64";
}

}  // namespace server
