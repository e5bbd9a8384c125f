/*
 * Limits how many accounts an address and its network may make within an hour. A reservation
 * counts as pending in both groups and hands out a Slot; keeping it adds a dated entry, while
 * giving it back or letting it go only removes the pending one. One lock guards both maps and
 * settling a slot takes it, so the NewAccounts must outlive its slots.
 */
#include "accounts/NewAccounts.h"

#include <algorithm>
#include <utility>

#include "common/Refusal.h"

namespace server {
namespace {

constexpr char kTooMany[] = "这个地址新建的账号太多了，请稍后再试";

}  // namespace

NewAccounts::Slot::Slot(NewAccounts* owner, ClientKey client, std::string account, Seconds since)
    : owner_(owner), client_(std::move(client)), account_(std::move(account)), since_(since) {}

// The slot moved from loses its owner, so its end does not settle the same place a second time.
NewAccounts::Slot::Slot(Slot&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      client_(std::move(other.client_)),
      account_(std::move(other.account_)),
      since_(other.since_) {}

NewAccounts::Slot::~Slot() {
    if (owner_) owner_->settle(*this, false);
}

void NewAccounts::Slot::keep() {
    // The owner is cleared first, so the destructor and later calls do nothing: the first outcome
    // stands.
    if (owner_) std::exchange(owner_, nullptr)->settle(*this, true);
}

void NewAccounts::Slot::giveBack() {
    if (owner_) std::exchange(owner_, nullptr)->settle(*this, false);
}

NewAccounts::NewAccounts(int perHour) : perHour_(perHour) {}

NewAccounts::Slot NewAccounts::reserve(const ClientKey& client, const std::string& account, Seconds now) {
    if (perHour_ <= 0) return {nullptr, {}, "", now};
    const std::lock_guard lock(lock_);
    if (now - lastSweep_ >= kHour || now < lastSweep_) sweep(now);
    const auto address = addresses_.try_emplace(client.address).first;
    const auto network = networks_.try_emplace(client.network).first;
    address->second.forgetBefore(now);
    network->second.forgetBefore(now);
    // With 3 an hour, an address may hold 3 and its network 15. Both are checked before either is
    // counted, so a refusal leaves no half reservation.
    if (!address->second.hasRoomFor(account, perHour_) ||
        !network->second.hasRoomFor(account, std::int64_t{kAddressesOfANetwork} * perHour_)) {
        // A crowd refused from address after address of its network leaves nothing behind.
        if (address->second.isEmpty()) addresses_.erase(address);
        if (network->second.isEmpty()) networks_.erase(network);
        throw Refusal(kTooMany);
    }
    ++address->second.pending[account];
    ++network->second.pending[account];
    return {this, client, account, now};
}

// What was not made after all leaves nothing behind, as a refusal does.
void NewAccounts::settle(const Slot& slot, bool isKept) {
    const std::lock_guard lock(lock_);
    for (const auto& [groups, name] :
         {std::pair{&addresses_, &slot.client_.address}, std::pair{&networks_, &slot.client_.network}}) {
        // Found without a check: the slot's pending entry keeps the group from being empty, and
        // only empty groups are erased.
        const auto group = groups->find(*name);
        group->second.settle(slot.account_, slot.since_, isKept);
        if (group->second.isEmpty()) groups->erase(group);
    }
}

std::size_t NewAccounts::remembered() {
    const std::lock_guard lock(lock_);
    return addresses_.size() + networks_.size();
}

void NewAccounts::sweep(Seconds now) {
    for (Groups* groups : {&addresses_, &networks_}) {
        for (auto entry = groups->begin(); entry != groups->end();) {
            entry->second.forgetBefore(now);
            entry = entry->second.isEmpty() ? groups->erase(entry) : std::next(entry);
        }
    }
    lastSweep_ = now;
}

bool NewAccounts::Group::hasRoomFor(const std::string& account, std::int64_t limit) const {
    // With a limit of 3, two made and one pending refuse a new account, but another request for
    // the pending one gets in.
    return pending.contains(account) || static_cast<std::int64_t>(made.size() + pending.size()) < limit;
}

void NewAccounts::Group::forgetBefore(Seconds now) {
    while (!made.empty() && now - made.front() >= kHour) made.pop_front();
    // Made later than now, on a clock that has since been set back: their hour runs from now.
    for (auto last = made.rbegin(); last != made.rend() && *last > now; ++last) *last = now;
}

void NewAccounts::Group::settle(const std::string& account, Seconds since, bool isKept) {
    if (const auto making = pending.find(account); --making->second == 0) pending.erase(making);
    // Slots may end out of order, so the reservation time is sorted in: 130 goes between 100 and
    // 160. forgetBefore relies on this order at both ends.
    if (isKept) made.insert(std::upper_bound(made.begin(), made.end(), since), since);
}

}  // namespace server
