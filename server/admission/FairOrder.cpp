#include "admission/FairOrder.h"

#include <algorithm>
#include <vector>

namespace server {

FairOrder::Charge FairOrder::comingAt(Charge turn, const std::optional<Quiet::Kept>& kept) const {
    return std::clamp(kept ? kept->charged : turn, turn, turn + quantum_);
}

// Those that have stayed busy have been charged at least the turn: one that came at zero would go before them all
// until it had had as many turns as they have had in all their time, which a crowd with a fresh network at hand could
// use to shut them out. At the turn, it goes before them once; whoever comes and goes has only one turn waiting or
// under way at a time.
void FairOrder::arrive(const Holder& client) {
    const auto [network, networkIsNew] = networks_.try_emplace(client.network);
    if (networkIsNew) {
        const auto kept = keepsQuiet_ ? quietNetworks_.take(client.network) : std::nullopt;
        network->second.charged = comingAt(turn_, kept);
        if (kept) network->second.turn = kept->turn;
    }
    const auto [address, addressIsNew] = network->second.addresses.try_emplace(client.address);
    if (addressIsNew) {
        address->second.charged =
            comingAt(network->second.turn, keepsQuiet_ ? quietAddresses_.take(client.address) : std::nullopt);
    }
    ++address->second.waiting;
    place(client.network, network->second, client.address, address->second,
          {.network = networkIsNew, .address = addressIsNew});
}

Holder FairOrder::take() {
    auto [charged, arrival, networkName] = std::move(next_.extract(next_.begin()).value());
    Network& network = networks_.at(networkName);
    network.isTaken = true;
    network.isPlaced = false;
    turn_ = charged;
    auto [addressCharged, addressArrival, addressName] = std::move(network.next.extract(network.next.begin()).value());
    Address& address = network.addresses.at(addressName);
    address.isTaken = true;
    address.isPlaced = false;
    network.turn = addressCharged;
    --address.waiting;
    ++address.underWay;
    return {std::move(networkName), std::move(addressName)};
}

void FairOrder::charge(const Holder& client, Charge cost) {
    Network& network = networks_.at(client.network);
    Address& address = network.addresses.at(client.address);
    address.charged += cost;
    address.isTaken = false;
    network.charged += cost;
    network.isTaken = false;
    place(client.network, network, client.address, address, {});
}

void FairOrder::finish(const Holder& client) {
    const auto network = networks_.find(client.network);
    const auto address = network->second.addresses.find(client.address);
    --address->second.underWay;
    leaveIfIdle(network, address);
}

void FairOrder::drop(const Holder& client) {
    const auto network = networks_.find(client.network);
    const auto address = network->second.addresses.find(client.address);
    --address->second.waiting;
    unplace(client.network, network->second, client.address, address->second);
    leaveIfIdle(network, address);
}

// Each comes to the end of those charged alike that came as it did: a client charged after its turn goes after one
// that came meanwhile.
void FairOrder::place(const std::string& networkName, Network& network, const std::string& addressName,
                      Address& address, Coming coming) {
    if (!address.isTaken && !address.isPlaced && address.waiting > 0) {
        address.isPlaced = true;
        address.arrival = coming.address ? comings_++ : arrivals_++;
        network.next.emplace(address.charged, address.arrival, addressName);
    }
    if (!network.isTaken && !network.isPlaced && !network.next.empty()) {
        network.isPlaced = true;
        network.arrival = coming.network ? comings_++ : arrivals_++;
        next_.emplace(network.charged, network.arrival, networkName);
    }
}

void FairOrder::unplace(const std::string& networkName, Network& network, const std::string& addressName,
                        Address& address) {
    if (address.isPlaced && address.waiting == 0) {
        address.isPlaced = false;
        network.next.erase({address.charged, address.arrival, addressName});
    }
    if (network.isPlaced && network.next.empty()) {
        network.isPlaced = false;
        next_.erase({network.charged, network.arrival, networkName});
    }
}

void FairOrder::leaveIfIdle(std::map<std::string, Network>::iterator network,
                            std::map<std::string, Address>::iterator address) {
    const Address& left = address->second;
    if (left.waiting > 0 || left.underWay > 0 || left.isTaken) return;
    Network& own = network->second;
    if (keepsQuiet_ && left.charged > own.turn)
        quietAddresses_.keep(address->first, {left.charged, {}, network->first});
    own.addresses.erase(address);
    if (own.addresses.empty()) {
        if (keepsQuiet_ && own.charged > turn_) quietNetworks_.keep(network->first, {own.charged, own.turn, {}});
        networks_.erase(network);
    }
    if (!keepsQuiet_) return;
    quietNetworks_.forget([this](const Quiet::Kept&) { return std::optional(turn_); });
    quietAddresses_.forget([this](const Quiet::Kept& kept) -> std::optional<Charge> {
        if (const auto network = networks_.find(kept.network); network != networks_.end()) return network->second.turn;
        if (const Quiet::Kept* quiet = quietNetworks_.find(kept.network)) return quiet->turn;
        return std::nullopt;
    });
}

void FairOrder::Quiet::keep(const std::string& client, Kept kept) { kept_.insert_or_assign(client, std::move(kept)); }

const FairOrder::Quiet::Kept* FairOrder::Quiet::find(const std::string& client) const {
    const auto kept = kept_.find(client);
    return kept == kept_.end() ? nullptr : &kept->second;
}

std::optional<FairOrder::Quiet::Kept> FairOrder::Quiet::take(const std::string& client) {
    const auto kept = kept_.find(client);
    if (kept == kept_.end()) return std::nullopt;
    Kept taken = std::move(kept->second);
    kept_.erase(kept);
    return taken;
}

// Forgetting once the list has doubled keeps it to about the clients that went quiet lately, at a small cost for each.
// Clients that come once each keep the turn where it is, so that it passes none of them: past the bound, those nearest
// the turn go.
void FairOrder::Quiet::forget(const std::function<std::optional<Charge>(const Kept&)>& turnOf) {
    if (kept_.size() < 2 * afterForgetting_ + 16) return;
    std::vector<Charge> leads;
    leads.reserve(kept_.size());
    std::erase_if(kept_, [&](const auto& each) {
        const std::optional<Charge> turn = turnOf(each.second);
        if (!turn || each.second.charged <= *turn) return true;
        leads.push_back(each.second.charged - *turn);
        return false;
    });
    if (kept_.size() > most_ / 2) {
        const auto lastForgotten = leads.end() - static_cast<std::ptrdiff_t>(most_ / 2) - 1;
        std::nth_element(leads.begin(), lastForgotten, leads.end());
        const Charge least = *lastForgotten;
        std::erase_if(kept_,
                      [&](const auto& each) { return each.second.charged - turnOf(each.second).value_or(0) <= least; });
    }
    afterForgetting_ = kept_.size();
}

}  // namespace server
