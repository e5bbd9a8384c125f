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

    /// The address as ClientKey writes a peer.
    void record(const std::string& playerId, const std::string& address, Seconds now);
    bool contains(const std::string& playerId, const std::string& address, Seconds now) const;

private:
    mutable std::mutex lock_;
    /// By player and address.
    std::map<std::pair<std::string, std::string>, Seconds> lastProof_;
    Seconds lastSweep_ = 0;
};

}  // namespace server
