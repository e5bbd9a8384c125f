#include "core/ProvenAddresses.h"

#include <algorithm>

namespace server {

void ProvenAddresses::record(const std::string& playerId, const std::string& address, Seconds now) {
    const std::lock_guard lock(lock_);
    // A player who moves from network to network leaves a proof behind each time.
    if (now - lastSweep_ > kLifetime) {
        std::erase_if(lastProof_, [now](const auto& proof) { return now - proof.second > kLifetime; });
        lastSweep_ = now;
    }
    lastProof_[{playerId, address}] = now;
}

bool ProvenAddresses::contains(const std::string& playerId, const std::string& address, Seconds now) const {
    const std::lock_guard lock(lock_);
    const auto proof = lastProof_.find({playerId, address});
    return proof != lastProof_.end() && now - proof->second <= kLifetime;
}

}  // namespace server
