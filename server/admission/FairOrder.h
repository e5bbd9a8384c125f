#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "common/ClientKey.h"

namespace server {

/// Who goes next, of the clients that have something waiting for a resource that serves them in turns, by network first
/// and by address within it: the network that has been charged the least, and within it its address charged the
/// least. Each turn is charged to both, so a network with much waiting, from however many of its addresses, goes about
/// as often as one with little, and its addresses share its turns in the same way. The game's turns charge the
/// worker's processor time; the hash places charge one a hash.
///
/// A client that comes is charged as the one taken last was (the turn), so that time it was away earns it nothing, and
/// goes before those charged alike that have had turns: where every turn costs the same, a crowd of busy networks
/// stands at the turn together, and one that comes waits for about one turn, not one of each. Those charged alike
/// otherwise go in the order they came to it. What is known of a client that holds nothing any more, nothing waiting
/// and nothing under way, goes by the order's policy: forgotten at once, so that it comes back at the turn; or kept for
/// a while, so that one that comes back at once takes up where it was, but at most a quantum ahead of the turn.
///
/// The resource keeps its waiting in a FairQueue (admission/FairQueue.h), which keeps the two in step. For one thread
/// at a time: the resource holds its own lock around it.
///
/// What may fail for want of memory fails before it changes anything: a client's coming, and the taking of a turn,
/// which copies its names. Between taking a turn and finishing it nothing allocates, so that a worker that has taken a
/// turn can always give it back: each client holds its place in the order from its coming until it leaves, in or out of
/// the order. Keeping what a quiet client was charged is the only thing that needs memory then, and where there is none
/// it is forgotten as the forgetting order forgets it.
class FairOrder {
public:
    /// What a turn cost, and what a client has been charged in all, in whatever the resource charges: nanoseconds of
    /// the worker, or hashes.
    using Charge = std::int64_t;

    /// What a client that holds nothing was charged is forgotten at once; it comes back at the turn, before those that
    /// are busy and have had their turn since, and goes by turns with them from then on.
    static FairOrder forgetting() { return FairOrder(false, 0, 0); }
    /// What a client gone quiet while ahead of the turn was charged is kept, for about `mostKept` networks and as many
    /// addresses; one that comes back takes up where it was, but never behind the turn nor more than `quantum` ahead.
    static FairOrder keepingQuiet(Charge quantum, std::size_t mostKept) { return FairOrder(true, quantum, mostKept); }

    /// One more of the client's waits.
    void arrive(const Holder& client);
    /// Whether someone waits whose turn can be taken.
    bool empty() const { return next_.empty(); }
    /// The client whose turn is next, when someone waits: one of its waiting is under way from now. It and its network
    /// are out of the order until charged, so one that comes meanwhile, charged alike, goes before its next. If its
    /// names cannot be copied, it throws and nothing has changed.
    Holder take();
    /// What the turn taken last by the client cost: it goes back into the order, after those charged alike. Never
    /// fails.
    void charge(const Holder& client, Charge cost) noexcept;
    /// One of the client's under way is done. Never fails.
    void finish(const Holder& client) noexcept;
    /// One of the client's waiting has gone without its turn. Never fails.
    void drop(const Holder& client) noexcept;

    /// How many networks and addresses gone quiet have what they were charged kept.
    std::size_t remembered() const { return quietNetworks_.size() + quietAddresses_.size(); }

private:
    /// What the client has been charged, then the order in which it came to that, then the client.
    using Place = std::tuple<Charge, std::uint64_t, std::string>;
    /// A client's place in an order, made as it comes and kept until it leaves, in the order or out of it, so that
    /// putting it back allocates nothing.
    using Places = std::set<Place, std::less<>>;
    using Node = Places::node_type;

    /// What clients gone quiet while ahead of their turn were charged, so that one that comes back at once takes up
    /// where it was rather than go before those that kept waiting; a bounded number of them.
    class Quiet {
    public:
        struct Kept {
            Charge charged = 0;
            /// For a network, its addresses' turn; for an address, its network.
            Charge turn = 0;
            std::string network;
        };
        explicit Quiet(std::size_t most) : most_(most) {}
        void keep(const std::string& client, Kept kept);
        std::optional<Kept> take(const std::string& client);
        const Kept* find(const std::string& client) const;
        /// Those that the turn has passed would start at the turn anyway, and go; so do those whose turn `turnOf` no
        /// longer knows. Past a bound, those least ahead of the turn go too: coming back, they lose at most a quantum.
        /// Without the memory to find them, all go. Never fails.
        void forget(const std::function<std::optional<Charge>(const Kept&)>& turnOf) noexcept;
        std::size_t size() const { return kept_.size(); }

    private:
        const std::size_t most_;
        std::map<std::string, Kept> kept_;
        std::size_t afterForgetting_ = 0;
    };

    struct Address {
        Charge charged = 0;
        /// When it came to what it was charged, while it is in its network's order.
        std::uint64_t arrival = 0;
        std::size_t waiting = 0, underWay = 0;
        /// Taken and not yet charged.
        bool isTaken = false;
        bool isPlaced = false;
        /// Its place in its network's order, while it is out of it.
        Node out;
    };
    struct Network {
        /// The addresses with something waiting or under way.
        std::map<std::string, Address> addresses;
        /// The addresses with something waiting that are not taken, the next first.
        Places next;
        Charge charged = 0;
        std::uint64_t arrival = 0;
        /// What its address taken last had been charged: one that comes starts there.
        Charge turn = 0;
        bool isTaken = false;
        bool isPlaced = false;
        /// Its place in the order of networks, while it is out of it.
        Node out;
    };

    FairOrder(bool keepsQuiet, Charge quantum, std::size_t mostKept)
        : keepsQuiet_(keepsQuiet), quantum_(quantum), quietNetworks_(mostKept), quietAddresses_(mostKept) {}

    /// What a client that comes is charged: what was kept of it, but never less than the turn nor more than a quantum
    /// beyond.
    Charge comingAt(Charge turn, const std::optional<Quiet::Kept>& kept) const;
    /// Which of the address and its network have come to the order just now, holding nothing before.
    struct Coming {
        bool network = false, address = false;
    };
    /// A place for the client, out of any order.
    static Node nodeFor(const std::string& client);
    /// Puts the address, and its network, in the order if they have something waiting and are not taken.
    void place(Network& network, Address& address, Coming coming) noexcept;
    /// Takes the address, and its network, out of the order once they have nothing waiting.
    void unplace(const std::string& networkName, Network& network, const std::string& addressName,
                 Address& address) noexcept;
    /// Forgets the address, and its network, once they hold nothing, keeping what they were charged as the policy says.
    void leaveIfIdle(std::map<std::string, Network>::iterator network,
                     std::map<std::string, Address>::iterator address) noexcept;
    /// Keeps what a client gone quiet was charged, if there is memory for it.
    static void keepQuiet(Quiet& quiet, const std::string& client, Charge charged, Charge turn,
                          const std::string& network) noexcept;

    const bool keepsQuiet_;
    const Charge quantum_;
    /// The networks with something waiting or under way.
    std::map<std::string, Network> networks_;
    /// The networks with an address in their order that are not taken, the next first.
    Places next_;
    /// What the network taken last had been charged.
    Charge turn_ = 0;
    Quiet quietNetworks_;
    Quiet quietAddresses_;
    /// Those that come are numbered below those charged after a turn, so that they go first among those charged alike.
    std::uint64_t comings_ = 0;
    std::uint64_t arrivals_ = std::uint64_t{1} << 62;
};

}  // namespace server
