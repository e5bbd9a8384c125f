#include "admission/FairOrder.h"

#include <algorithm>
#include <vector>

#include "common/FailureLog.h"

namespace server {

FairOrder::Charge FairOrder::comingAt(Charge turn, const std::optional<Quiet::Kept>& kept) const {
    return std::clamp(kept ? kept->charged : turn, turn, turn + quantum_);
}

FairOrder::Node FairOrder::nodeFor(const std::string& client) {
    Places made;
    made.emplace(0, 0, client);
    return made.extract(made.begin());
}

// Those that have stayed busy have been charged at least the turn: one that came at zero would go before them all
// until it had had as many turns as they have had in all their time, which a crowd with a fresh network at hand could
// use to shut them out. At the turn, it goes before them once; whoever comes and goes has only one turn waiting or
// under way at a time.
//
// What it needs is made first, so that where memory fails nothing has changed.
void FairOrder::arrive(const Holder& client) {
    auto network = networks_.find(client.network);
    const bool networkIsNew = network == networks_.end();
    const bool addressIsNew = networkIsNew || !network->second.addresses.contains(client.address);
    Node networkNode = networkIsNew ? nodeFor(client.network) : Node();
    Node addressNode = addressIsNew ? nodeFor(client.address) : Node();
    if (networkIsNew) network = networks_.try_emplace(client.network).first;
    std::map<std::string, Address>::iterator address;
    try {
        address = network->second.addresses.try_emplace(client.address).first;
    } catch (...) {
        if (networkIsNew) networks_.erase(network);
        throw;
    }
    if (networkIsNew) {
        network->second.out = std::move(networkNode);
        const auto kept = keepsQuiet_ ? quietNetworks_.take(client.network) : std::nullopt;
        network->second.charged = comingAt(turn_, kept);
        if (kept) network->second.turn = kept->turn;
    }
    if (addressIsNew) {
        address->second.out = std::move(addressNode);
        address->second.charged =
            comingAt(network->second.turn, keepsQuiet_ ? quietAddresses_.take(client.address) : std::nullopt);
    }
    ++address->second.waiting;
    place(network->second, address->second, {.network = networkIsNew, .address = addressIsNew});
}

// The names are copied before anything changes; from there on, the places taken out of the orders are kept.
Holder FairOrder::take() {
    const auto first = next_.begin();
    Network& network = networks_.at(std::get<2>(*first));
    const auto firstAddress = network.next.begin();
    Holder taken{std::get<2>(*first), std::get<2>(*firstAddress)};
    Address& address = network.addresses.at(taken.address);
    turn_ = std::get<0>(*first);
    network.turn = std::get<0>(*firstAddress);
    network.out = next_.extract(first);
    network.isTaken = true;
    network.isPlaced = false;
    address.out = network.next.extract(firstAddress);
    address.isTaken = true;
    address.isPlaced = false;
    --address.waiting;
    ++address.underWay;
    return taken;
}

void FairOrder::charge(const Holder& client, Charge cost) noexcept {
    Network& network = networks_.at(client.network);
    Address& address = network.addresses.at(client.address);
    address.charged += cost;
    address.isTaken = false;
    network.charged += cost;
    network.isTaken = false;
    place(network, address, {});
}

void FairOrder::finish(const Holder& client) noexcept {
    const auto network = networks_.find(client.network);
    const auto address = network->second.addresses.find(client.address);
    --address->second.underWay;
    leaveIfIdle(network, address);
}

void FairOrder::drop(const Holder& client) noexcept {
    const auto network = networks_.find(client.network);
    const auto address = network->second.addresses.find(client.address);
    --address->second.waiting;
    unplace(client.network, network->second, client.address, address->second);
    leaveIfIdle(network, address);
}

// Each comes to the end of those charged alike that came as it did: a client charged after its turn goes after one
// that came meanwhile.
void FairOrder::place(Network& network, Address& address, Coming coming) noexcept {
    if (!address.isTaken && !address.isPlaced && address.waiting > 0) {
        address.isPlaced = true;
        address.arrival = coming.address ? comings_++ : arrivals_++;
        std::get<0>(address.out.value()) = address.charged;
        std::get<1>(address.out.value()) = address.arrival;
        network.next.insert(std::move(address.out));
    }
    if (!network.isTaken && !network.isPlaced && !network.next.empty()) {
        network.isPlaced = true;
        network.arrival = coming.network ? comings_++ : arrivals_++;
        std::get<0>(network.out.value()) = network.charged;
        std::get<1>(network.out.value()) = network.arrival;
        next_.insert(std::move(network.out));
    }
}

void FairOrder::unplace(const std::string& networkName, Network& network, const std::string& addressName,
                        Address& address) noexcept {
    if (address.isPlaced && address.waiting == 0) {
        address.isPlaced = false;
        address.out = network.next.extract(std::forward_as_tuple(address.charged, address.arrival, addressName));
    }
    if (network.isPlaced && network.next.empty()) {
        network.isPlaced = false;
        network.out = next_.extract(std::forward_as_tuple(network.charged, network.arrival, networkName));
    }
}

void FairOrder::leaveIfIdle(std::map<std::string, Network>::iterator network,
                            std::map<std::string, Address>::iterator address) noexcept {
    const Address& left = address->second;
    if (left.waiting > 0 || left.underWay > 0 || left.isTaken) return;
    Network& own = network->second;
    if (keepsQuiet_ && left.charged > own.turn)
        keepQuiet(quietAddresses_, address->first, left.charged, 0, network->first);
    own.addresses.erase(address);
    if (own.addresses.empty()) {
        if (keepsQuiet_ && own.charged > turn_) keepQuiet(quietNetworks_, network->first, own.charged, own.turn, {});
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

// Without it, the client comes back at the turn, as where nothing is kept: it loses at most a quantum.
void FairOrder::keepQuiet(Quiet& quiet, const std::string& client, Charge charged, Charge turn,
                          const std::string& network) noexcept {
    try {
        quiet.keep(client, {charged, turn, network});
    } catch (...) {
        failedRequests().writeCaught("what a quiet client was charged could not be kept");
    }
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
void FairOrder::Quiet::forget(const std::function<std::optional<Charge>(const Kept&)>& turnOf) noexcept {
    if (kept_.size() < 2 * afterForgetting_ + 16) return;
    std::vector<Charge> leads;
    try {
        leads.reserve(kept_.size());
    } catch (...) {
        failedRequests().writeCaught("what quiet clients were charged was forgotten");
        kept_.clear();
        afterForgetting_ = 0;
        return;
    }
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
