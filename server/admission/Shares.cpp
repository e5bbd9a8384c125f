#include "admission/Shares.h"

#include <algorithm>

namespace server {

Shares::Place Shares::placeOf(const Holder& holder) {
    const auto network = networks_.try_emplace(holder.network).first;
    return {network, network->second.addresses.try_emplace(holder.address).first};
}

template <typename Change>
void Shares::change(Place place, const Change& apply) {
    const auto [networkEntry, addressEntry] = place;
    const std::string &networkName = networkEntry->first, &addressName = addressEntry->first;
    Network& network = networkEntry->second;
    Address& address = addressEntry->second;
    const auto gives = [&] { return address.held > 0 && !address.line.empty(); };
    if (!network.givers.empty()) givers_.erase({network.held, networkName});
    if (gives()) network.givers.erase({address.held, addressName});
    apply(network, address);
    if (gives()) network.givers.emplace(address.held, addressName);
    if (!network.givers.empty()) givers_.emplace(network.held, networkName);
    if (address.held == 0 && address.line.empty()) network.addresses.erase(addressEntry);
    if (network.addresses.empty()) networks_.erase(networkEntry);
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
    const auto network = networks_.find(holder.network);
    if (network == networks_.end()) return;
    const auto address = network->second.addresses.find(holder.address);
    if (address == network->second.addresses.end()) return;
    amount = std::min(amount, address->second.held);
    change({network, address}, [&](Network& itsNetwork, Address& itsAddress) {
        itsAddress.held -= amount;
        itsNetwork.held -= amount;
        used_ -= amount;
    });
}

void Shares::offer(const Holder& holder, Piece piece, Order order) {
    withdraw(holder, piece);
    change(placeOf(holder), [&](Network&, Address& address) {
        address.offered.emplace(piece, order);
        address.line.emplace(order, piece);
        ++address.kinds[order.kind];
    });
}

void Shares::withdraw(const Holder& holder, Piece piece) {
    const auto network = networks_.find(holder.network);
    if (network == networks_.end()) return;
    const auto address = network->second.addresses.find(holder.address);
    if (address == network->second.addresses.end() || !address->second.offered.contains(piece)) return;
    change({network, address}, [&](Network&, Address& itsAddress) {
        const auto offered = itsAddress.offered.find(piece);
        itsAddress.line.erase({offered->second, piece});
        if (const auto ofKind = itsAddress.kinds.find(offered->second.kind); --ofKind->second == 0)
            itsAddress.kinds.erase(ofKind);
        itsAddress.offered.erase(offered);
    });
}

std::optional<Shares::Giver> Shares::giverFor(const Holder& client, std::size_t amount) const {
    if (fits(amount)) return std::nullopt;
    const auto giverIn = [](const std::string& networkName, const Network& network,
                            const std::string& addressName) -> Giver {
        return {{networkName, addressName}, network.addresses.at(addressName).line.begin()->second};
    };
    // Another network, the largest that holds more than the client's would with this.
    if (const std::string* other = largestAbove(givers_, heldByNetwork(client.network) + amount, client.network)) {
        const Network& network = networks_.at(*other);
        return giverIn(*other, network, network.givers.rbegin()->second);
    }
    // Else another address of the client's own network, by the same rule.
    const auto own = networks_.find(client.network);
    if (own == networks_.end()) return std::nullopt;
    if (const std::string* address = largestAbove(own->second.givers, heldBy(client) + amount, client.address))
        return giverIn(own->first, own->second, *address);
    return std::nullopt;
}

bool Shares::makeRoom(const Holder& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    while (const std::optional<Giver> giver = giverFor(client, amount)) {
        withdraw(giver->holder, giver->piece);
        giveOne(*giver);
    }
    return fits(amount);
}

bool Shares::forceRoom(const Holder& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne) {
    if (makeRoom(client, amount, giveOne)) return true;
    while (!fits(amount)) {
        const std::optional<Giver> giver = lastGiverFor(client);
        if (!giver) return false;
        withdraw(giver->holder, giver->piece);
        giveOne(*giver);
    }
    return true;
}

std::optional<Shares::Giver> Shares::lastGiverFor(const Holder& client) const {
    const auto own = networks_.find(client.network);
    if (own != networks_.end()) {
        const auto address = own->second.addresses.find(client.address);
        if (address != own->second.addresses.end() && !address->second.line.empty())
            return Giver{client, address->second.line.begin()->second};
    }
    if (givers_.empty()) return std::nullopt;
    const std::string& networkName = givers_.rbegin()->second;
    const Network& network = networks_.at(networkName);
    const std::string& addressName = network.givers.rbegin()->second;
    return Giver{{networkName, addressName}, network.addresses.at(addressName).line.begin()->second};
}

const std::string* Shares::largestAbove(const Ranking& ranking, std::size_t floor, const std::string& skipped) {
    // The largest two are enough: one of them is not the one skipped.
    auto largest = ranking.rbegin();
    if (largest != ranking.rend() && largest->second == skipped) ++largest;
    return largest != ranking.rend() && largest->first > floor ? &largest->second : nullptr;
}

}  // namespace server
