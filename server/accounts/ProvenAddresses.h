#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/ClientKey.h"
#include "state/Saved.h"

namespace server {

/// Where and when each player's account last gave its password with a game request. The chat's login names a player
/// and carries no password, so the chat lets in only a connection from an address where that player has lately proved
/// to be playing; and the tries of the account's password from his networks count apart from strangers'. The game
/// makes a request at least every half minute while it runs.
/// Only a player's few most recent addresses are kept, as one who comes from address after address of his /64 would
/// otherwise leave a proof for each; so what is kept grows with the players, not with their addresses.
class ProvenAddresses {
public:
    /// How long a proof lasts after the last request.
    static constexpr Seconds kLifetime = 60 * 60;
    /// A phone and a computer, each moving between two networks.
    static constexpr std::size_t kAddressesEach = 4;

    void record(const std::string& playerId, const ClientKey& client, Seconds now);
    /// The address as ClientKey writes a peer.
    bool contains(const std::string& playerId, const std::string& address, Seconds now) const;
    /// Whether the player has lately played from an address of that network, as ClientKey writes it.
    bool containsNetwork(const std::string& playerId, const std::string& network, Seconds now) const;
    /// When the player last proved his password from the address, as ClientKey writes a peer, if the proof lasts.
    std::optional<Seconds> lastProof(const std::string& playerId, const std::string& address, Seconds now) const;
    /// How many addresses are kept, over all players.
    std::size_t count() const;

private:
    mutable std::mutex lock_;
    struct Proof {
        std::string address;
        std::string network;
        Seconds last;
    };
    /// Whether the player has a proof that lasts and meets the condition.
    bool hasProof(const std::string& playerId, Seconds now, const std::function<bool(const Proof&)>& meets) const;
    /// By player, the most recent last.
    std::map<std::string, std::vector<Proof>> proofs_;
    Seconds lastSweep_ = 0;
};

}  // namespace server
