#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "admission/ClientKey.h"

namespace server {

/// Who goes next, of the clients that have something waiting for a resource that serves them in turns, by network first
/// and by address within it: the network with the lowest standing, and within it its address with the lowest standing;
/// of those that stand alike, the one that came to its standing first. Each turn is charged to both standings, so a
/// network with much waiting, from however many of its addresses, goes about as often as one with little, and its
/// addresses share its turns in the same way. The game's turns charge the worker's processor time; the hash places
/// charge one a hash.
///
/// A client that comes stands at the turn (the standing of the one taken last), so that time it was away earns it
/// nothing. What is known of one that holds nothing any more, nothing waiting and nothing under way, goes by the
/// order's policy: forgotten at once, so that it comes back at the turn; or kept for a while, so that one that comes
/// back at once takes up where it was, but at most a quantum ahead of the turn.
///
/// For one thread at a time: the resource holds its own lock around it.
class FairOrder {
public:
    /// In whatever the resource charges: nanoseconds of the worker, or hashes.
    using Standing = std::int64_t;

    /// The standing of a client that holds nothing is forgotten at once; a client comes back at the turn, before those
    /// that are busy and have had their turn since, and goes by turns with them from then on.
    static FairOrder forgetting() { return FairOrder(false, 0, 0); }
    /// The standing of a client gone quiet while ahead of the turn is kept, for about `mostKept` networks and as many
    /// addresses; one that comes back stands where it was, but never behind the turn nor more than `quantum` ahead.
    static FairOrder keepingQuiet(Standing quantum, std::size_t mostKept) { return FairOrder(true, quantum, mostKept); }

    /// One more of the client's waits.
    void arrive(const Holder& client);
    /// Whether someone waits whose turn can be taken.
    bool empty() const { return next_.empty(); }
    /// The client whose turn is next, when someone waits: one of its waiting is under way from now. It and its network
    /// are out of the order until charged, so one that comes meanwhile at the same standing goes before its next.
    Holder take();
    /// What the turn taken last by the client cost: it goes back into the order, after those that stand alike.
    void charge(const Holder& client, Standing cost);
    /// One of the client's under way is done.
    void finish(const Holder& client);
    /// One of the client's waiting has gone without its turn.
    void drop(const Holder& client);

    /// How many networks and addresses gone quiet have their standings kept.
    std::size_t remembered() const { return quietNetworks_.size() + quietAddresses_.size(); }

private:
    /// A standing, then the order in which the client came to it, then the client.
    using Place = std::tuple<Standing, std::uint64_t, std::string>;

    /// The standings of clients gone quiet while ahead of their turn, so that one that comes back at once takes up
    /// where it was rather than go before those that kept waiting; a bounded number of them.
    class Quiet {
    public:
        struct Kept {
            Standing standing = 0;
            /// For a network, where its addresses' turn stood; for an address, its network.
            Standing turn = 0;
            std::string network;
        };
        explicit Quiet(std::size_t most) : most_(most) {}
        void keep(const std::string& client, Kept kept);
        std::optional<Kept> take(const std::string& client);
        const Kept* find(const std::string& client) const;
        /// Those that the turn has passed would start at the turn anyway, and go; so do those whose turn `turnOf` no
        /// longer knows. Past a bound, those least ahead of the turn go too: coming back, they lose at most a quantum.
        void forget(const std::function<std::optional<Standing>(const Kept&)>& turnOf);
        std::size_t size() const { return kept_.size(); }

    private:
        const std::size_t most_;
        std::map<std::string, Kept> kept_;
        std::size_t afterForgetting_ = 0;
    };

    struct Address {
        Standing standing = 0;
        /// When it came to its standing, while it is in its network's order.
        std::uint64_t arrival = 0;
        std::size_t waiting = 0, underWay = 0;
        /// Taken and not yet charged.
        bool isTaken = false;
        bool isPlaced = false;
    };
    struct Network {
        /// The addresses with something waiting or under way.
        std::map<std::string, Address> addresses;
        /// The addresses with something waiting that are not taken, the next first.
        std::set<Place> next;
        Standing standing = 0;
        std::uint64_t arrival = 0;
        /// The standing of its address taken last: one that comes starts there.
        Standing turn = 0;
        bool isTaken = false;
        bool isPlaced = false;
    };

    FairOrder(bool keepsQuiet, Standing quantum, std::size_t mostKept)
        : keepsQuiet_(keepsQuiet), quantum_(quantum), quietNetworks_(mostKept), quietAddresses_(mostKept) {}

    /// Where a client that comes stands: where it was kept, but never behind the turn nor more than a quantum ahead.
    Standing comingAt(Standing turn, const std::optional<Quiet::Kept>& kept) const;
    /// Puts the address, and its network, in the order if they have something waiting and are not taken.
    void place(const std::string& networkName, Network& network, const std::string& addressName, Address& address);
    /// Takes the address, and its network, out of the order once they have nothing waiting.
    void unplace(const std::string& networkName, Network& network, const std::string& addressName, Address& address);
    /// Forgets the address, and its network, once they hold nothing, keeping their standings as the policy says.
    void leaveIfIdle(std::map<std::string, Network>::iterator network,
                     std::map<std::string, Address>::iterator address);

    const bool keepsQuiet_;
    const Standing quantum_;
    /// The networks with something waiting or under way.
    std::map<std::string, Network> networks_;
    /// The networks with an address in their order that are not taken, the next first.
    std::set<Place> next_;
    /// The standing of the network taken last.
    Standing turn_ = 0;
    Quiet quietNetworks_;
    Quiet quietAddresses_;
    std::uint64_t arrivals_ = 0;
};

}  // namespace server
