/*
 * Keeps recent client addresses by player, oldest first, and answers whether one still counts. The
 * lookups hand their condition to hasProof(), which checks the lifetime itself, since expired
 * proofs stay until a later record() removes them. One mutex guards both the map and the sweep
 * time.
 */
#include "accounts/ProvenAddresses.h"

#include <algorithm>

namespace server {

void ProvenAddresses::record(const std::string& playerId, const ClientKey& client, Seconds now) {
    const std::lock_guard lock(lock_);
    // A proof exactly 3600 seconds old still lasts, as in hasProof().
    const auto isOver = [now](const Proof& proof) { return now - proof.last > kLifetime; };
    // A player who stops playing leaves his proofs behind.
    if (now - lastSweep_ > kLifetime) {
        for (auto player = proofs_.begin(); player != proofs_.end();) {
            std::erase_if(player->second, isOver);
            player = player->second.empty() ? proofs_.erase(player) : std::next(player);
        }
        lastSweep_ = now;
    }
    std::vector<Proof>& proofs = proofs_[playerId];
    // A known address loses its old proof first, so it moves to the end without pushing out
    // another, and the front stays the oldest.
    std::erase_if(proofs, [&](const Proof& proof) { return proof.address == client.peer || isOver(proof); });
    if (proofs.size() >= kAddressesEach) proofs.erase(proofs.begin());
    proofs.push_back({client.peer, client.network, now});
}

bool ProvenAddresses::contains(const std::string& playerId, const std::string& address, Seconds now) const {
    return hasProof(playerId, now, [&](const Proof& proof) { return proof.address == address; });
}

bool ProvenAddresses::containsNetwork(const std::string& playerId, const std::string& network, Seconds now) const {
    return hasProof(playerId, now, [&](const Proof& proof) { return proof.network == network; });
}

std::optional<Seconds> ProvenAddresses::lastProof(const std::string& playerId, const std::string& address,
                                                  Seconds now) const {
    std::optional<Seconds> last;
    // Called for what the condition stores, not for its answer; returning true ends the search.
    hasProof(playerId, now, [&](const Proof& proof) {
        if (proof.address == address) last = proof.last;
        return last.has_value();
    });
    return last;
}

// The condition runs under the lock, which is not recursive, so it must not call back into this
// object.
bool ProvenAddresses::hasProof(const std::string& playerId, Seconds now,
                               const std::function<bool(const Proof&)>& meets) const {
    const std::lock_guard lock(lock_);
    const auto player = proofs_.find(playerId);
    return player != proofs_.end() && std::ranges::any_of(player->second, [&](const Proof& proof) {
               return now - proof.last <= kLifetime && meets(proof);
           });
}

// Includes expired proofs not yet removed.
std::size_t ProvenAddresses::count() const {
    const std::lock_guard lock(lock_);
    std::size_t count = 0;
    for (const auto& [player, proofs] : proofs_) count += proofs.size();
    return count;
}

}  // namespace server
