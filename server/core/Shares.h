#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/ClientKey.h"

namespace server {

/// What one shared resource holds for each network and for each address in it, and the one rule by which room is
/// found in it, which the hash places, the open files of both ports and the memory of the HTTP front all follow.
///
/// While there is room, anyone takes it. When it is full, a newcomer takes room from the network that holds the most,
/// and within it from the address that holds the most, which gives up one of its pieces at a time: that holder stays
/// at least as large as the newcomer's network would be with what it asks, so that no two networks take room from
/// each other back and forth. A newcomer is refused only when his network would then hold as much as any other. The
/// shares nest: a newcomer to whom no other network gives way takes room in the same way from the address of his own
/// network that holds the most. So a stranger with thousands of addresses holds one network's share, and a player who
/// comes to a resource that a crowd has filled always finds his place. Which piece gives way (the newest waiting hash,
/// the oldest connection that has not sent a whole request, the oldest body or the longest-unread answer) is the
/// resource's to say.
///
/// For one thread at a time: the resource holds its own lock around it.
class Shares {
public:
    /// An address and its network, as they hold a part of the resource.
    struct Holder {
        std::string network, address;
        bool operator==(const Holder&) const = default;
    };
    /// Whether the holder has a piece that may give way; some pieces, such as a request the game is running, may not.
    using CanGive = std::function<bool(const Holder&)>;

    explicit Shares(std::size_t capacity) : capacity_(capacity) {}

    std::size_t capacity() const { return capacity_; }
    std::size_t used() const { return used_; }
    bool fits(std::size_t amount) const { return used_ + amount <= capacity_; }
    std::size_t heldBy(const ClientKey& client) const;
    std::size_t heldByNetwork(const std::string& network) const;

    /// Who gives way so that the client finds room for `amount` more, one piece at a time: after each piece the
    /// resource gives back, it asks again, until the amount fits. Nothing when it fits already or when the client is
    /// to be refused; tell the two apart with fits().
    std::optional<Holder> giverFor(const ClientKey& client, std::size_t amount, const CanGive& canGive = {}) const;
    /// Has the givers that giverFor names give up a piece each through `giveOne`, which gives its amount back, until
    /// the amount fits or nobody gives way; whether it fits.
    bool makeRoom(const ClientKey& client, std::size_t amount, const CanGive& canGive,
                  const std::function<void(const Holder&)>& giveOne);

    /// Counts what the client holds, whether or not it fits: the resource has decided.
    void take(const ClientKey& client, std::size_t amount) { take(Holder{client.network, client.address}, amount); }
    void take(const Holder& holder, std::size_t amount);
    /// At most what the holder holds.
    void giveBack(const ClientKey& client, std::size_t amount) {
        giveBack(Holder{client.network, client.address}, amount);
    }
    void giveBack(const Holder& holder, std::size_t amount);

private:
    /// Sizes with their holders, the largest last.
    using Ranking = std::set<std::pair<std::size_t, std::string>>;
    struct Network {
        std::size_t held = 0;
        std::map<std::string, std::size_t> addresses;
        Ranking byHolding;
    };

    static void rank(Ranking& ranking, const std::string& name, std::size_t before, std::size_t after);
    /// The largest in the ranking above `floor`, but for `skipped`, for which `canGive` holds.
    static std::optional<std::string> largestAbove(const Ranking& ranking, std::size_t floor,
                                                   const std::string& skipped,
                                                   const std::function<bool(const std::string&)>& canGive);

    const std::size_t capacity_;
    std::size_t used_ = 0;
    std::map<std::string, Network> networks_;
    Ranking byHolding_;
};

}  // namespace server
