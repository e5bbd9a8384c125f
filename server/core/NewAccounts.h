#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "core/ClientKey.h"
#include "state/Saved.h"

namespace server {

/// How many accounts each address has made in the last hour, so that one machine can neither fill the disk with
/// accounts nor collect invitation rewards from a crowd of its own. An IPv6 address counts with its whole /64, which
/// is what one household or one rented machine is given.
class NewAccounts {
public:
    /// The place of one account that is being made. It goes back unless the account is kept.
    class Slot {
    public:
        Slot(Slot&& other) noexcept;
        Slot& operator=(Slot&&) = delete;
        ~Slot();

        /// The account has been made: the place stays taken for an hour from the reservation.
        void keep();
        /// No account was made: the place goes back now rather than when the slot goes.
        void giveBack();

    private:
        friend class NewAccounts;
        Slot(NewAccounts* owner, std::string group, std::string account, Seconds since);

        NewAccounts* owner_;
        std::string group_;
        std::string account_;
        Seconds since_;
    };

    /// 0 for no limit.
    explicit NewAccounts(int perHour);

    /// Refuses once the address has made or is making its hour's worth. Taken before the slow hash, so that requests
    /// sent together cannot all slip past the limit while they hash. Requests making the same account at once can
    /// make it only once, so they take one place between them.
    Slot reserve(const ClientKey& client, const std::string& account, Seconds now);

private:
    struct Group {
        /// When each account of the last hour was made, oldest first.
        std::deque<Seconds> made;
        /// How many requests are making each account being made.
        std::map<std::string, int> pending;
    };

    void settle(const std::string& group, const std::string& account, Seconds since, bool isKept);
    void forgetBefore(Group& group, Seconds now) const;

    const int perHour_;
    std::mutex lock_;
    std::map<std::string, Group> groups_;
    Seconds lastSweep_ = 0;
};

}  // namespace server
