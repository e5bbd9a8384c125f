#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "state/Saved.h"

namespace server {

/// Where and when each player's account last gave its password with a game request. The chat's login names a player
/// and carries no password, so the chat lets in only a connection from an address where that player has lately proved
/// to be playing. The game makes a request at least every half minute while it runs.
class ProvenAddresses {
public:
    /// How long a proof lasts after the last request.
    static constexpr Seconds kLifetime = 60 * 60;

    void record(const std::string& playerId, const std::string& address, Seconds now);
    bool contains(const std::string& playerId, const std::string& address, Seconds now) const;

    /// The address as both listeners must write it: an IPv4 address that reached an IPv6 socket loses its prefix.
    static std::string canonical(const std::string& address);
    /// What counts as one client: the canonical address, or for IPv6 its whole /64, which is what one household or one
    /// rented machine is given.
    static std::string networkOf(const std::string& address);

private:
    mutable std::mutex lock_;
    /// By player and address.
    std::map<std::pair<std::string, std::string>, Seconds> lastProof_;
    Seconds lastSweep_ = 0;
};

}  // namespace server
