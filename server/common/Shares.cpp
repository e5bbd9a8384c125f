/*
 * Accounts for what addresses hold, grouped by network, and picks who gives up a piece when room
 * is wanted. Taking, giving back, offering and withdrawing all pass through one step that updates
 * the totals and notes the address as yet to be ranked. A search for a giver first ranks those
 * noted, then reads the largest off the end of the rankings. Making room repeats that search,
 * withdraws the piece found and hands it to the callback. Withdrawing frees nothing by itself: the
 * amounts fall only when they are given back.
 */
#include "common/Shares.h"

#include <algorithm>

namespace server {

Shares::Shares(std::size_t capacity) : capacity_(capacity) {
    // The spares never outgrow this, so putting a node by allocates nothing.
    spares_.line.reserve(kSpares);
    spares_.offered.reserve(kSpares);
    spares_.kinds.reserve(kSpares);
    // Never more than this wait to be ranked, so that noting one allocates nothing and cannot fail halfway.
    changed_.reserve(kMostChanged);
}

// Makes the network and the address where they are missing. The entry numbers come from one
// counter, so that two that hold the same amount still have different ranks.
Shares::Place Shares::placeOf(const Holder& holder) {
    auto [network, isNewNetwork] = networks_.try_emplace(holder.network);
    if (isNewNetwork) network->second.entry = nextEntry_++;
    auto [address, isNewAddress] = network->second.addresses.try_emplace(holder.address);
    if (isNewAddress) address->second.entry = nextEntry_++;
    return {network, address};
}

// Makes nothing, so that giving back or withdrawing for an unknown holder leaves no trace.
std::optional<Shares::Place> Shares::find(const Holder& holder) {
    const auto network = networks_.find(holder.network);
    if (network == networks_.end()) return std::nullopt;
    const auto address = network->second.addresses.find(holder.address);
    if (address == network->second.addresses.end()) return std::nullopt;
    return Place{network, address};
}

template <typename Iterator>
void Shares::rank(Ranking<Iterator>& ranking, Iterator entry, std::optional<Rank> wanted) {
    std::optional<Rank>& ranked = entry->second.ranked;
    // Nothing to move, which is the common case for a network whose address changed in its pieces
    // alone.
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
    // Set last: if the emplace above throws, the entry still says that it is not ranked, which is
    // true.
    ranked = wanted;
}

// The change is applied first, and what it throws leaves before anything is noted. The place may
// be gone when this returns, as an address that has become idle is forgotten.
template <typename Change>
void Shares::change(Place place, const Change& apply) {
    Network& network = place.first->second;
    Address& address = place.second->second;
    apply(network, address);
    if (address.isIdle()) return forget(place);
    // It waits already, and ranking will read its amounts as they are by then.
    if (address.unranked) return;
    // One that is ranked must be noted even if it gives no longer, so that its old rank is taken
    // away.
    if (address.ranked || (address.held > 0 && !address.line.empty())) {
        changed_.push_back(place);
        // Its index among those waiting, by which forget can take it out without a search.
        address.unranked = changed_.size() - 1;
        // A few at a time, so that a crowd that comes all at once is not ranked all at once by the next to ask.
        if (changed_.size() >= kMostChanged) rankChanged();
    } else if (network.ranked) {
        // It is no giver and was none: only its network may move, with what it holds. So thousands of holders whose
        // pieces may not give way leave nothing to rank at the next look for a giver.
        rank(givers_, place.first, rankOf(network));
    }
}

void Shares::forget(Place place) {
    // At once, so that nothing is kept of those who have gone.
    const auto [networkEntry, addressEntry] = place;
    Network& network = networkEntry->second;
    Address& address = addressEntry->second;
    // The ranking holds an iterator to the address, so it must let go before the address is
    // erased.
    rank(network.givers, addressEntry, std::nullopt);
    if (address.unranked) {
        // The last one waiting fills the gap and learns its new index. If the gap is the last
        // place itself, this assigns it to itself and the pop removes it.
        changed_[*address.unranked] = changed_.back();
        changed_[*address.unranked].second->second.unranked = address.unranked;
        changed_.pop_back();
    }
    network.addresses.erase(addressEntry);
    if (network.addresses.empty()) {
        // The same order as for the address: out of the ranking first, then erased.
        rank(givers_, networkEntry, std::nullopt);
        networks_.erase(networkEntry);
    } else {
        rank(givers_, networkEntry, rankOf(network));
    }
}

// A network ranks by all that it holds, but only while one of its addresses can give. If one
// address holds 300 without a piece and another 100 with one, the network ranks with 400.
std::optional<Shares::Rank> Shares::rankOf(const Network& network) {
    return network.givers.empty() ? std::nullopt : std::optional(Rank{network.held, network.entry});
}

// Each stays among those yet to be ranked until it and its network have been, so that where ranking fails for want of
// memory, what is left is ranked at the next look, and what goes meanwhile leaves nothing behind.
void Shares::rankChanged() {
    while (!changed_.empty()) {
        const auto [network, address] = changed_.back();
        Address& itsAddress = address->second;
        const bool gives = itsAddress.held > 0 && !itsAddress.line.empty();
        // The address goes before its network, whose rank depends on whether it has givers left.
        rank(network->second.givers, address,
             gives ? std::optional(Rank{itsAddress.held, itsAddress.entry}) : std::nullopt);
        rank(givers_, network, rankOf(network->second));
        itsAddress.unranked.reset();
        changed_.pop_back();
    }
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

// A kind whose count falls to zero is removed, so a missing kind means that no piece of it is
// offered.
std::size_t Shares::offeredBy(const Holder& holder, unsigned kind) const {
    const auto network = networks_.find(holder.network);
    if (network == networks_.end()) return 0;
    const auto address = network->second.addresses.find(holder.address);
    if (address == network->second.addresses.end()) return 0;
    const auto ofKind = address->second.kinds.find(kind);
    return ofKind == address->second.kinds.end() ? 0 : ofKind->second;
}

// Counts one more entry kept on the address. Calls that carry the entry reach the address by its
// place, without looking up the names again.
Shares::Entry Shares::enter(const Holder& holder) {
    const Place place = placeOf(holder);
    ++place.second->second.kept;
    return Entry(place);
}

// The entry must not be used after this, as its address may have been erased.
void Shares::leave(const Entry& entry) {
    Address& address = entry.place_.second->second;
    --address.kept;
    if (address.isIdle()) forget(entry.place_);
}

void Shares::take(const Holder& holder, std::size_t amount) {
    // Taking nothing must not make an address that holds nothing.
    if (amount > 0) take(placeOf(holder), amount);
}

void Shares::take(const Entry& holder, std::size_t amount) { take(holder.place_, amount); }

// Does not ask whether the amount fits; that is for the caller to settle beforehand by making
// room.
void Shares::take(Place place, std::size_t amount) {
    // The three totals move by the same amount, so that a network's stays the sum of its
    // addresses'.
    change(place, [&](Network& network, Address& address) {
        address.held += amount;
        network.held += amount;
        used_ += amount;
    });
}

void Shares::giveBack(const Holder& holder, std::size_t amount) {
    if (const std::optional<Place> place = find(holder)) giveBack(*place, amount);
}

void Shares::giveBack(const Entry& holder, std::size_t amount) { giveBack(holder.place_, amount); }

void Shares::giveBack(Place place, std::size_t amount) {
    // An address that holds 100 and gives back 150 gives back 100; the unsigned totals would
    // otherwise wrap around.
    amount = std::min(amount, place.second->second.held);
    change(place, [&](Network& network, Address& address) {
        address.held -= amount;
        network.held -= amount;
        used_ -= amount;
    });
}

void Shares::offer(const Holder& holder, Piece piece, Order order) { offer(placeOf(holder), piece, order); }

void Shares::offer(const Entry& holder, Piece piece, Order order) { offer(holder.place_, piece, order); }

namespace {

template <typename Node>
void keep(std::vector<Node>& spares, Node node) {
    // Past the reserved capacity the node is simply freed as it goes out of scope.
    if (spares.size() < spares.capacity()) spares.push_back(std::move(node));
}

/// A spare node, or an empty one if there is none.
template <typename Node>
Node reuse(std::vector<Node>& spares) {
    // The empty node tests as false, which tells the caller to allocate one instead.
    if (spares.empty()) return {};
    Node node = std::move(spares.back());
    spares.pop_back();
    return node;
}

}  // namespace

// Where memory fails, the piece is not in the line.
void Shares::line(Address& address, Piece piece, Order order) {
    // The line is sorted by order, then piece, and its first is the next to be given. A spare node
    // spares the allocation.
    if (Line::node_type node = reuse(spares_.line)) {
        node.value() = {order, piece};
        address.line.insert(std::move(node));
    } else {
        address.line.emplace(order, piece);
    }
    if (const auto ofKind = address.kinds.find(order.kind); ofKind != address.kinds.end()) {
        ++ofKind->second;
    } else if (Kinds::node_type node = reuse(spares_.kinds)) {
        node.key() = order.kind;
        node.mapped() = 1;
        address.kinds.insert(std::move(node));
    } else {
        try {
            address.kinds.emplace(order.kind, 1);
        } catch (...) {
            // The piece went into the line but could not be counted, so it is taken out again.
            keep(spares_.line, address.line.extract({order, piece}));
            throw;
        }
    }
}

// The order must be the one under which the piece was lined up: it is the key in the line and
// names the kind to count down.
void Shares::unline(Address& address, Piece piece, Order order) {
    keep(spares_.line, address.line.extract({order, piece}));
    if (const auto ofKind = address.kinds.find(order.kind); --ofKind->second == 0)
        keep(spares_.kinds, address.kinds.extract(ofKind));
}

// Where memory fails, nothing has changed.
void Shares::offer(Place place, Piece piece, Order order) {
    change(place, [&](Network&, Address& address) {
        if (const auto offered = address.offered.find(piece); offered != address.offered.end()) {
            // It moves in its line, and perhaps to another kind: in its new place before it leaves the old.
            if (offered->second == order) return;
            line(address, piece, order);
            // The exchange records the new order and hands over the old one, under which the piece
            // leaves its former place.
            unline(address, piece, std::exchange(offered->second, order));
            return;
        }
        if (Offered::node_type node = reuse(spares_.offered)) {
            node.key() = piece;
            node.mapped() = order;
            address.offered.insert(std::move(node));
        } else {
            address.offered.emplace(piece, order);
        }
        // A piece must not stay offered without its place in the line, as withdrawing it relies on
        // both.
        try {
            line(address, piece, order);
        } catch (...) {
            keep(spares_.offered, address.offered.extract(piece));
            throw;
        }
    });
}

void Shares::withdraw(const Holder& holder, Piece piece) {
    if (const std::optional<Place> place = find(holder)) withdraw(*place, piece);
}

void Shares::withdraw(const Entry& holder, Piece piece) { withdraw(holder.place_, piece); }

void Shares::withdraw(Place place, Piece piece) {
    // A piece that has been given was withdrawn then, so withdrawing it again does nothing.
    if (!place.second->second.offered.contains(piece)) return;
    change(place, [&](Network&, Address& address) {
        const auto offered = address.offered.find(piece);
        // The line goes first, as the order needed to find the piece there is stored in the node
        // extracted next.
        unline(address, piece, offered->second);
        keep(spares_.offered, address.offered.extract(offered));
    });
}

template <typename Iterator, typename Skipped>
std::optional<Iterator> Shares::largestAbove(const Ranking<Iterator>& ranking, std::size_t floor, Skipped skipped) {
    // The largest two are enough: one of them is not the one skipped.
    auto largest = ranking.rbegin();
    // An end iterator or an empty optional as the one skipped matches no entry, so nothing is
    // skipped for a client without a record.
    if (largest != ranking.rend() && largest->second == skipped) ++largest;
    // Strictly more is needed. With 100 held and 50 wanted, the floor is 150: one that holds 150
    // is left alone, one that holds 151 gives.
    if (largest == ranking.rend() || largest->first.held <= floor) return std::nullopt;
    return largest->second;
}

// Makes no record for an unknown client, which then counts as holding nothing.
Shares::Own Shares::ownOf(const Holder& client) {
    const auto network = networks_.find(client.network);
    if (network == networks_.end()) return {network, std::nullopt};
    const auto address = network->second.addresses.find(client.address);
    if (address == network->second.addresses.end()) return {network, std::nullopt};
    return {network, address};
}

Shares::Own Shares::ownOf(const Entry& client) const { return {client.place_.first, client.place_.second}; }

std::optional<Shares::Found> Shares::findGiver(const Own& client, std::size_t amount) {
    if (fits(amount)) return std::nullopt;
    // The rankings may lag behind the amounts until this is done.
    rankChanged();
    const auto own = client.network;
    const std::size_t ownHeld = own == networks_.end() ? 0 : own->second.held;
    // Another network, the largest that holds more than the client's would with this.
    if (const auto other = largestAbove(givers_, ownHeld + amount, own)) {
        // A ranked network has at least one giver, and a giver has at least one piece in line, so
        // neither of these can be empty.
        const auto address = (*other)->second.givers.rbegin()->second;
        return Found{{*other, address}, address->second.line.begin()->second};
    }
    // Else another address of the client's own network, by the same rule.
    if (own == networks_.end()) return std::nullopt;
    const std::size_t held = client.address ? (*client.address)->second.held : 0;
    // Here addresses are compared, not networks, so one address cannot crowd out its neighbours
    // while other networks hold less.
    if (const auto address = largestAbove(own->second.givers, held + amount, client.address))
        return Found{{own, *address}, (*address)->second.line.begin()->second};
    return std::nullopt;
}

// The last resort, which no longer compares sizes: the client's own first piece in line, or else
// one from the largest address of the largest network, even if that holds less than the client.
std::optional<Shares::Found> Shares::findLastGiver(const Own& client) {
    if (client.address && !(*client.address)->second.line.empty())
        return Found{{client.network, *client.address}, (*client.address)->second.line.begin()->second};
    rankChanged();
    if (givers_.empty()) return std::nullopt;
    const auto network = givers_.rbegin()->second;
    const auto address = network->second.givers.rbegin()->second;
    return Found{{network, address}, address->second.line.begin()->second};
}

// Only names the giver and its piece; nothing is withdrawn.
std::optional<Shares::Giver> Shares::giverFor(const Holder& client, std::size_t amount) {
    const std::optional<Found> found = findGiver(ownOf(client), amount);
    if (!found) return std::nullopt;
    return Giver{{found->place.first->first, found->place.second->first}, found->piece};
}

void Shares::give(const Found& found, const std::function<void(const Giver&)>& giveOne) {
    // The names are copied first, as withdrawing may forget the address and with it the keys they
    // are read from.
    const Giver giver{{found.place.first->first, found.place.second->first}, found.piece};
    // Withdrawn before the callback runs, so that each round leaves one piece fewer and the same
    // one is not found twice.
    withdraw(found.place, found.piece);
    giveOne(giver);
}

// The client's own entries are found anew after each piece given, which may have forgotten them.
template <typename Client>
bool Shares::makeRoomFor(const Client& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    while (const std::optional<Found> found = findGiver(ownOf(client), amount)) give(*found, giveOne);
    // False when nobody with a piece to give holds more than the client would; the pieces given by
    // then stay given.
    return fits(amount);
}

template <typename Client>
bool Shares::forceRoomFor(const Client& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    // The fair rule goes first, so that the client loses its own pieces only when no larger holder
    // can give.
    if (makeRoomFor(client, amount, giveOne)) return true;
    while (!fits(amount)) {
        const std::optional<Found> found = findLastGiver(ownOf(client));
        // Nobody has a piece left, and what is still held cannot be made to give way.
        if (!found) return false;
        give(*found, giveOne);
    }
    return true;
}

// Room made is not set aside for the client: it is used only once the client takes it.
bool Shares::makeRoom(const Holder& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    return makeRoomFor(client, amount, giveOne);
}

bool Shares::makeRoom(const Entry& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    return makeRoomFor(client, amount, giveOne);
}

bool Shares::forceRoom(const Holder& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    return forceRoomFor(client, amount, giveOne);
}

bool Shares::forceRoom(const Entry& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    return forceRoomFor(client, amount, giveOne);
}

}  // namespace server
