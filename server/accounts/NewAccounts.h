#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "common/ClientKey.h"
#include "state/Saved.h"

namespace server {

/// How many accounts each address and each network has made in the last hour, so that neither one machine nor a site
/// of thousands of addresses can fill the disk with accounts or collect invitation rewards from a crowd of its own. An
/// IPv6 address counts with its whole /64, which is what one household or one rented machine is given; a network is
/// the IPv4 /24 or the IPv6 /48, and makes five times what one address may, so that a household or a LAN of friends
/// never notices it.
class NewAccounts {
public:
    /// What a network makes in an hour, in addresses' worth.
    static constexpr int kAddressesOfANetwork = 5;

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
        Slot(NewAccounts* owner, ClientKey client, std::string account, Seconds since);

        NewAccounts* owner_;
        ClientKey client_;
        std::string account_;
        Seconds since_;
    };

    /// What one address may make in an hour; 0 for no limit on addresses or networks.
    explicit NewAccounts(int perHour);

    /// Refuses once the address or its network has made or is making its hour's worth. Taken before the slow hash, so
    /// that requests sent together cannot all slip past the limit while they hash. Requests making the same account at
    /// once can make it only once, so they take one place between them.
    Slot reserve(const ClientKey& client, const std::string& account, Seconds now);
    /// How many addresses and networks have their accounts of the hour kept.
    std::size_t remembered();

private:
    struct Group {
        /// When each account of the last hour was made, oldest first.
        std::deque<Seconds> made;
        /// How many requests are making each account being made.
        std::map<std::string, int> pending;

        bool isEmpty() const { return made.empty() && pending.empty(); }
        /// Whether the account may be made here now, with at most `limit` made or being made in the hour; wide enough
        /// for five times any address's limit.
        bool hasRoomFor(const std::string& account, std::int64_t limit) const;
        /// Forgets what was made an hour or more before now; what a clock since set back shows as made later counts
        /// from now.
        void forgetBefore(Seconds now);
        void settle(const std::string& account, Seconds since, bool isKept);
    };
    /// The groups of addresses, and those of networks.
    using Groups = std::map<std::string, Group>;

    void settle(const Slot& slot, bool isKept);
    /// Addresses and networks that made an account once and never again would otherwise stay for good. Once an hour,
    /// and as soon as the clock has been set back.
    void sweep(Seconds now);

    const int perHour_;
    std::mutex lock_;
    Groups addresses_;
    Groups networks_;
    Seconds lastSweep_ = 0;
};

}  // namespace server
