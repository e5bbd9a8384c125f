#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "state/Saved.h"

namespace server {

/// Where and when each player's account last gave its password with a game request. The chat's login names a player
/// and carries no password, so the chat lets in only a connection from an address where that player has lately proved
/// to be playing. The game makes a request at least every half minute while it runs.
/// Only a player's few most recent addresses are kept, as one who comes from address after address of his /64 would
/// otherwise leave a proof for each; so what is kept grows with the players, not with their addresses.
class ProvenAddresses {
public:
    /// How long a proof lasts after the last request.
    static constexpr Seconds kLifetime = 60 * 60;
    /// A phone and a computer, each moving between two networks.
    static constexpr std::size_t kAddressesEach = 4;

    /// The address as ClientKey writes a peer.
    void record(const std::string& playerId, const std::string& address, Seconds now);
    bool contains(const std::string& playerId, const std::string& address, Seconds now) const;
    /// How many addresses are kept, over all players.
    std::size_t count() const;

private:
    mutable std::mutex lock_;
    struct Proof {
        std::string address;
        Seconds last;
    };
    /// By player, the most recent last.
    std::map<std::string, std::vector<Proof>> proofs_;
    Seconds lastSweep_ = 0;
};

}  // namespace server
