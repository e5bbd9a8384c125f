/*
 * Keeps the book of a limited resource shared among networks and the addresses within them, and
 * picks whose piece gives way when a client needs room. Taking, giving back, offering and
 * withdrawing go through change(), which edits an address and its network together, then notes the
 * address for ranking or forgets it. The rankings are otherwise brought up to date when a giver is
 * sought. makeRoom() and forceRoom() withdraw piece after piece and hand each to the caller's
 * callback, which has to give back what the piece held, as withdrawing alone frees nothing.
 */
#include "admission/Shares.h"

#include <algorithm>

namespace server {

// Makes the network and the address where they are missing. Both draw numbers from one counter, so
// that two who hold as much still have different ranks. A new entry is empty, so change() has to
// follow, which fills it or erases it.
Shares::Place Shares::placeOf(const Holder& holder) {
    auto [network, isNewNetwork] = networks_.try_emplace(holder.network);
    if (isNewNetwork) network->second.entry = nextEntry_++;
    auto [address, isNewAddress] = network->second.addresses.try_emplace(holder.address);
    if (isNewAddress) address->second.entry = nextEntry_++;
    return {network, address};
}

std::optional<Shares::Place> Shares::find(const Holder& holder) {
    const auto network = networks_.find(holder.network);
    if (network == networks_.end()) return std::nullopt;
    const auto address = network->second.addresses.find(holder.address);
    if (address == network->second.addresses.end()) return std::nullopt;
    return Place{network, address};
}

// Enters, moves or removes the entry, as the wanted rank asks. ranked repeats the key under which
// the entry stands, by which it is found again, so the two must change together.
template <typename Entry>
void Shares::rank(Ranking<Entry>& ranking, Entry entry, std::optional<Rank> wanted) {
    std::optional<Rank>& ranked = entry->second.ranked;
    if (ranked == wanted) return;
    if (ranked && wanted) {
        // The same node, moved: a change of what a giver holds costs no allocation.
        auto node = ranking.extract(*ranked);
        node.key() = *wanted;
        ranking.insert(std::move(node));
    } else if (ranked) {
        ranking.erase(*ranked);
    } else {
        ranking.emplace(*wanted, entry);
    }
    ranked = wanted;
}

// Applies one edit and settles what follows from it. The address may be erased here, and its
// network with it, so a caller must not count on the place afterwards.
template <typename Change>
void Shares::change(Place place, const Change& apply) {
    const auto [networkEntry, addressEntry] = place;
    Network& network = networkEntry->second;
    Address& address = addressEntry->second;
    apply(network, address);
    if (address.held > 0 || !address.line.empty()) {
        // unranked is the address's index in changed_, so a second change before the next ranking
        // notes it no second time.
        if (!address.unranked) {
            address.unranked = changed_.size();
            changed_.push_back(place);
        }
        return;
    }
    // Forgotten at once, so that nothing is kept of those who have gone.
    rank(network.givers, addressEntry, std::nullopt);
    if (address.unranked) {
        // The last one noted fills the gap and learns its new index: of three, if index 0 leaves,
        // the one at 2 goes to 0. changed_ holds iterators, so this comes before the address is
        // erased.
        changed_[*address.unranked] = changed_.back();
        changed_[*address.unranked].second->second.unranked = address.unranked;
        changed_.pop_back();
    }
    network.addresses.erase(addressEntry);
    if (network.addresses.empty()) {
        rank(givers_, networkEntry, std::nullopt);
        networks_.erase(networkEntry);
    } else {
        // With the address gone from changed_, rankChanged() might not come by this network, so
        // its new rank is set here.
        rank(givers_, networkEntry, rankOf(network));
    }
}

// A network ranks by all it holds, but only while it has a ranked address to take from.
std::optional<Shares::Rank> Shares::rankOf(const Network& network) {
    return network.givers.empty() ? std::nullopt : std::optional(Rank{network.held, network.entry});
}

void Shares::rankChanged() {
    for (const auto& [network, address] : changed_) {
        Address& itsAddress = address->second;
        itsAddress.unranked.reset();
        // One that holds 5 but offers nothing has no piece to give, and one that offers but holds
        // nothing would free nothing; neither is ranked.
        const bool gives = itsAddress.held > 0 && !itsAddress.line.empty();
        rank(network->second.givers, address,
             gives ? std::optional(Rank{itsAddress.held, itsAddress.entry}) : std::nullopt);
    }
    // A second pass, since rankOf() asks whether the network has givers, which the first settles.
    // A network noted for several addresses is moved once; the repeats find its rank as wanted.
    for (const auto& [network, address] : changed_) rank(givers_, network, rankOf(network->second));
    changed_.clear();
}

std::size_t Shares::heldBy(const Holder& holder) const {
    const auto network = networks_.find(holder.network);
    if (network == networks_.end()) return 0;
    const auto address = network->second.addresses.find(holder.address);
    return address == network->second.addresses.end() ? 0 : address->second.held;
}

std::size_t Shares::heldByNetwork(const std::string& network) const {
    const auto found = networks_.find(network);
    return found == networks_.end() ? 0 : found->second.held;
}

std::size_t Shares::offeredBy(const Holder& holder, unsigned kind) const {
    const auto network = networks_.find(holder.network);
    if (network == networks_.end()) return 0;
    const auto address = network->second.addresses.find(holder.address);
    if (address == network->second.addresses.end()) return 0;
    const auto ofKind = address->second.kinds.find(kind);
    return ofKind == address->second.kinds.end() ? 0 : ofKind->second;
}

void Shares::take(const Holder& holder, std::size_t amount) {
    if (amount == 0) return;
    change(placeOf(holder), [&](Network& network, Address& address) {
        address.held += amount;
        network.held += amount;
        used_ += amount;
    });
}

void Shares::giveBack(const Holder& holder, std::size_t amount) {
    const std::optional<Place> place = find(holder);
    if (!place) return;
    // Keeps the unsigned sums from wrapping: 5 given back by one who holds 3 takes 3 off the
    // address, the network and used_ alike.
    amount = std::min(amount, place->second->second.held);
    change(*place, [&](Network& network, Address& address) {
        address.held -= amount;
        network.held -= amount;
        used_ -= amount;
    });
}

void Shares::offer(const Holder& holder, Piece piece, Order order) {
    const Place place = placeOf(holder);
    change(place, [&](Network&, Address& address) {
        const auto [offered, isNew] = address.offered.try_emplace(piece, order);
        if (!isNew) {
            // It moves in its line, and perhaps to another kind.
            address.line.erase({offered->second, piece});
            if (const auto ofKind = address.kinds.find(offered->second.kind); --ofKind->second == 0)
                address.kinds.erase(ofKind);
            // Only now, for the old order was the piece's key in the line and named the kind to
            // count down.
            offered->second = order;
        }
        address.line.emplace(order, piece);
        ++address.kinds[order.kind];
    });
}

void Shares::withdraw(const Holder& holder, Piece piece) {
    if (const std::optional<Place> place = find(holder)) withdraw(*place, piece);
}

void Shares::withdraw(Place place, Piece piece) {
    if (!place.second->second.offered.contains(piece)) return;
    change(place, [&](Network&, Address& address) {
        const auto offered = address.offered.find(piece);
        address.line.erase({offered->second, piece});
        if (const auto ofKind = address.kinds.find(offered->second.kind); --ofKind->second == 0)
            address.kinds.erase(ofKind);
        address.offered.erase(offered);
    });
}

template <typename Entry, typename Skipped>
std::optional<Entry> Shares::largestAbove(const Ranking<Entry>& ranking, std::size_t floor, Skipped skipped) {
    // The largest two are enough: one of them is not the one skipped.
    auto largest = ranking.rbegin();
    if (largest != ranking.rend() && largest->second == skipped) ++largest;
    if (largest == ranking.rend() || largest->first.held <= floor) return std::nullopt;
    return largest->second;
}

// None if the amount fits already or nobody holds enough more. The request counts towards the
// client's side: if his network holds 3 and he asks for 1, a network with 5 gives, one with 4 does
// not.
std::optional<Shares::Found> Shares::findGiver(const Holder& client, std::size_t amount) {
    if (fits(amount)) return std::nullopt;
    rankChanged();
    const auto own = networks_.find(client.network);
    const std::size_t ownHeld = own == networks_.end() ? 0 : own->second.held;
    // Another network, the largest that holds more than the client's would with this.
    if (const auto other = largestAbove(givers_, ownHeld + amount, own)) {
        // After rankChanged() a ranked network has a ranked address, and that one has a piece in
        // its line, so neither look finds nothing.
        const auto address = (*other)->second.givers.rbegin()->second;
        return Found{{*other, address}, address->second.line.begin()->second};
    }
    // Else another address of the client's own network, by the same rule.
    if (own == networks_.end()) return std::nullopt;
    const auto ownAddress = own->second.addresses.find(client.address);
    const std::size_t held = ownAddress == own->second.addresses.end() ? 0 : ownAddress->second.held;
    if (const auto address = largestAbove(own->second.givers, held + amount, ownAddress))
        return Found{{own, *address}, (*address)->second.line.begin()->second};
    return std::nullopt;
}

// Here no floor applies: the client's own first piece goes before any other, then one of the
// largest giver, however little that holds.
std::optional<Shares::Found> Shares::findLastGiver(const Holder& client) {
    const auto own = networks_.find(client.network);
    if (own != networks_.end()) {
        const auto address = own->second.addresses.find(client.address);
        if (address != own->second.addresses.end() && !address->second.line.empty())
            return Found{{own, address}, address->second.line.begin()->second};
    }
    rankChanged();
    if (givers_.empty()) return std::nullopt;
    const auto network = givers_.rbegin()->second;
    const auto address = network->second.givers.rbegin()->second;
    return Found{{network, address}, address->second.line.begin()->second};
}

// Though const, it may bring the rankings up to date, so threads must be kept apart here as for a
// change.
std::optional<Shares::Giver> Shares::giverFor(const Holder& client, std::size_t amount) const {
    // It only looks: the book finds its givers as the resource's own calls do.
    const std::optional<Found> found = const_cast<Shares&>(*this).findGiver(client, amount);
    if (!found) return std::nullopt;
    return Giver{{found->place.first->first, found->place.second->first}, found->piece};
}

void Shares::give(const Found& found, const std::function<void(const Giver&)>& giveOne) {
    // Copied first, since withdraw() may erase the address and its network, and the place with
    // them.
    const Giver giver{{found.place.first->first, found.place.second->first}, found.piece};
    withdraw(found.place, found.piece);
    giveOne(giver);
}

// Searches anew after each piece, as the callback changes what is held. False can come after some
// have already given way.
bool Shares::makeRoom(const Holder& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    while (const std::optional<Found> found = findGiver(client, amount)) give(*found, giveOne);
    return fits(amount);
}

bool Shares::forceRoom(const Holder& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    if (makeRoom(client, amount, giveOne)) return true;
    // What the fair rule leaves short is taken regardless of shares, until the amount fits or no
    // giver is left; pieces gone by then stay gone.
    while (!fits(amount)) {
        const std::optional<Found> found = findLastGiver(client);
        if (!found) return false;
        give(*found, giveOne);
    }
    return true;
}

}  // namespace server
