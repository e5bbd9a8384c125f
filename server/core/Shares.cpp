/*
 * Counts each holding per address, per network and in total, and mirrors the first two in rankings
 * ordered by size. take and giveBack change counts and rankings together, while giverFor reads the
 * rankings from the large end to name who yields. What falls to zero is erased, so a missing entry
 * means nothing is held.
 */
#include "core/Shares.h"

#include <algorithm>

namespace server {

std::size_t Shares::heldBy(const ClientKey& client) const {
    const auto network = networks_.find(client.network);
    if (network == networks_.end()) return 0;
    const auto address = network->second.addresses.find(client.address);
    return address == network->second.addresses.end() ? 0 : address->second;
}

std::size_t Shares::heldByNetwork(const std::string& network) const {
    const auto found = networks_.find(network);
    return found == networks_.end() ? 0 : found->second.held;
}

// With 10 places, network A holding 7 and B 3, a client of B asking for 1 would bring B to 4, so A
// gives way. At 5 each, B would reach 6, and the search turns to B's own addresses.
std::optional<Shares::Holder> Shares::giverFor(const ClientKey& client, std::size_t amount,
                                               const CanGive& canGive) const {
    if (fits(amount)) return std::nullopt;
    const auto gives = [&](const std::string& network, const std::string& address) {
        return !canGive || canGive(Holder{network, address});
    };
    // Another network, the largest that holds more than the client's would with this.
    const std::size_t networkWouldHold = heldByNetwork(client.network) + amount;
    for (auto other = byHolding_.rbegin(); other != byHolding_.rend() && other->first > networkWouldHold; ++other) {
        if (other->second == client.network) continue;
        const Network& network = networks_.at(other->second);
        const auto address = largestAbove(network.byHolding, 0, "",
                                          [&](const std::string& address) { return gives(other->second, address); });
        if (address) return Holder{other->second, *address};
    }
    // Else another address of the client's own network, by the same rule.
    const auto own = networks_.find(client.network);
    // A network that holds nothing yet has no address that could yield, so the client is refused.
    if (own == networks_.end()) return std::nullopt;
    const auto address = largestAbove(own->second.byHolding, heldBy(client) + amount, client.address,
                                      [&](const std::string& address) { return gives(client.network, address); });
    if (address) return Holder{client.network, *address};
    return std::nullopt;
}

// Each giveOne must lower what its holder has or may give, or the same holder is named again
// without end.
bool Shares::makeRoom(const ClientKey& client, std::size_t amount, const CanGive& canGive,
                      const std::function<void(const Holder&)>& giveOne) {
    while (const std::optional<Holder> giver = giverFor(client, amount, canGive)) giveOne(*giver);
    return fits(amount);
}

std::optional<std::string> Shares::largestAbove(const Ranking& ranking, std::size_t floor, const std::string& skipped,
                                                const std::function<bool(const std::string&)>& canGive) {
    // Sizes only fall along this walk, so the first one at or below the floor ends it.
    for (auto other = ranking.rbegin(); other != ranking.rend() && other->first > floor; ++other) {
        if (other->second != skipped && canGive(other->second)) return other->second;
    }
    return std::nullopt;
}

void Shares::take(const Holder& holder, std::size_t amount) {
    // A zero would otherwise leave empty entries in the maps.
    if (amount == 0) return;
    Network& network = networks_[holder.network];
    std::size_t& address = network.addresses[holder.address];
    // Ranked before the counts change, since rank finds the old entry by its old size.
    rank(network.byHolding, holder.address, address, address + amount);
    rank(byHolding_, holder.network, network.held, network.held + amount);
    address += amount;
    network.held += amount;
    used_ += amount;
}

void Shares::giveBack(const Holder& holder, std::size_t amount) {
    const auto network = networks_.find(holder.network);
    if (network == networks_.end()) return;
    const auto address = network->second.addresses.find(holder.address);
    if (address == network->second.addresses.end()) return;
    // Giving back more than is held would wrap the unsigned counts.
    amount = std::min(amount, address->second);
    rank(network->second.byHolding, holder.address, address->second, address->second - amount);
    rank(byHolding_, holder.network, network->second.held, network->second.held - amount);
    address->second -= amount;
    network->second.held -= amount;
    used_ -= amount;
    if (address->second == 0) network->second.addresses.erase(address);
    if (network->second.held == 0) networks_.erase(network);
}

// A size of zero has no entry: growing from 0 to 3 only inserts, 3 to 5 replaces, and 5 to 0 only
// erases.
void Shares::rank(Ranking& ranking, const std::string& name, std::size_t before, std::size_t after) {
    if (before > 0) ranking.erase({before, name});
    if (after > 0) ranking.emplace(after, name);
}

}  // namespace server
