/*
 * Limits how many accounts each address may make within an hour. reserve() counts an attempt as
 * pending and hands out a Slot; the slot ends that attempt once, by keep(), giveBack() or its
 * destructor, and settle() turns it into a made account or drops it. One lock guards the groups,
 * and the owner must outlive its slots.
 */
#include "core/NewAccounts.h"

#include <algorithm>
#include <utility>

#include "core/Refusal.h"

namespace server {
namespace {

constexpr char kTooMany[] = "这个地址新建的账号太多了，请稍后再试";

}  // namespace

NewAccounts::Slot::Slot(NewAccounts* owner, std::string group, std::string account, Seconds since)
    : owner_(owner), group_(std::move(group)), account_(std::move(account)), since_(since) {}

NewAccounts::Slot::Slot(Slot&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      group_(std::move(other.group_)),
      account_(std::move(other.account_)),
      since_(other.since_) {}

NewAccounts::Slot::~Slot() {
    if (owner_) owner_->settle(group_, account_, since_, false);
}

void NewAccounts::Slot::keep() {
    // The owner is cleared first, so that the destructor does not settle the same attempt again.
    if (owner_) std::exchange(owner_, nullptr)->settle(group_, account_, since_, true);
}

void NewAccounts::Slot::giveBack() {
    if (owner_) std::exchange(owner_, nullptr)->settle(group_, account_, since_, false);
}

NewAccounts::NewAccounts(int perHour) : perHour_(perHour) {}

NewAccounts::Slot NewAccounts::reserve(const ClientKey& client, const std::string& account, Seconds now) {
    if (perHour_ <= 0) return {nullptr, "", "", now};
    std::string name = client.address;
    const std::lock_guard lock(lock_);
    // Addresses that made an account once and never again would otherwise stay for good.
    if (now - lastSweep_ >= kHour) {
        // A group with attempts pending has to stay, for settle() will look for them there.
        for (auto entry = groups_.begin(); entry != groups_.end();) {
            forgetBefore(entry->second, now);
            entry =
                entry->second.made.empty() && entry->second.pending.empty() ? groups_.erase(entry) : std::next(entry);
        }
        lastSweep_ = now;
    }
    Group& group = groups_[name];
    forgetBefore(group, now);
    const bool isBeingMade = group.pending.contains(account);
    // With a limit of 2, one account made and "a" pending, another request for "a" passes while
    // one for "b" is refused.
    require(isBeingMade || static_cast<int>(group.made.size() + group.pending.size()) < perHour_, kTooMany);
    ++group.pending[account];
    return {this, std::move(name), account, now};
}

void NewAccounts::settle(const std::string& name, const std::string& account, Seconds since, bool isKept) {
    const std::lock_guard lock(lock_);
    Group& group = groups_[name];
    if (const auto making = group.pending.find(account); --making->second == 0) group.pending.erase(making);
    // Slots may settle in another order than they were reserved in; forgetBefore() looks only at
    // the front, so the times must stay sorted.
    if (isKept) group.made.insert(std::upper_bound(group.made.begin(), group.made.end(), since), since);
}

void NewAccounts::forgetBefore(Group& group, Seconds now) const {
    while (!group.made.empty() && now - group.made.front() >= kHour) group.made.pop_front();
}

}  // namespace server
