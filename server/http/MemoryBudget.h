#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace server {

/// What the bodies arriving on the HTTP port and the answers that their peers have not taken yet may hold in all. A
/// crowd that sends bodies and stops short of their end, or asks for large answers and never reads them, would
/// otherwise hold as much as it likes until the deadlines.
///
/// A body is refused if it does not fit, unless its address (IPv6: its /64) would then still hold less for bodies than
/// the address that holds the most: then the bodies of that address that came first give way to it, until it fits, and
/// their connections are refused; nothing gives way if the body would still not fit. So a crowd from one address or
/// from many that fills the budget holds its share of it and no more: a body from an address that holds nothing finds
/// room if it is no larger than the budget over the addresses holding bodies, its own counted, less what answers hold.
/// An address that holds the most takes no room from others, so bodies do not displace each other back and forth. The
/// body that has been arriving the longest goes first, as a form of the game arrives within moments of its header, so
/// that one still arriving is the likeliest to be stalled, and nearest its deadline anyway.
///
/// An answer is never refused, since the game has done what it asked; past the budget the answers held the longest
/// are dropped instead, their connections closed, so that a peer that reads nothing loses its own answers first. A
/// player reads an answer as it comes, so the answers of a crowd that reads none are always older. Shared by the
/// threads of the event loop.
class MemoryBudget {
public:
    /// Ends the connection that holds the answer or the body; called on any thread.
    using Drop = std::function<void(std::uint64_t held)>;

    explicit MemoryBudget(std::size_t limit) : limit_(limit) {}

    /// Takes room for a body from an address's network, which `displace` refuses if it gives way to another; nothing if
    /// it does not fit, and then nothing is taken.
    std::optional<std::uint64_t> takeForBody(const std::string& network, std::size_t bytes, Drop displace);
    /// More room for a body as it grows; false if it does not fit or the body has given way, and then nothing is taken.
    bool takeMoreForBody(std::uint64_t body, std::size_t bytes);
    /// Gives back all that the body holds; nothing if it has given way already.
    void giveBackBody(std::uint64_t body);

    /// Takes room for an answer until it is taken or dropped, dropping those held longer while the budget is passed.
    /// A dropped answer's room still counts until it is given back.
    std::uint64_t holdAnswer(std::size_t bytes, Drop drop);
    void giveBackAnswer(std::uint64_t answer);

    /// How much was given back since the last call, so that the allocator is asked to return memory to the system
    /// only when there is some.
    std::size_t takeGivenBack();

private:
    struct Answer {
        std::size_t bytes = 0;
        Drop drop;
    };
    struct Body {
        std::string network;
        std::size_t bytes = 0;
        Drop displace;
    };
    struct Holding {
        std::size_t bytes = 0;
        /// Oldest first.
        std::set<std::uint64_t> bodies;
    };
    using Displaced = std::vector<std::pair<std::uint64_t, Body>>;

    /// Makes room for `bytes` more of the network's bodies by displacing those of the networks that hold the most;
    /// false, with nothing displaced, if that cannot be done.
    bool makeRoom(const std::string& network, std::size_t bytes, Displaced& displaced);
    void addBody(std::uint64_t id, Body body);
    Body removeBody(std::uint64_t id);
    void setHolding(const std::string& network, std::size_t bytes);
    static void tellDisplaced(Displaced& displaced);

    const std::size_t limit_;
    std::mutex lock_;
    std::size_t used_ = 0;
    /// Of what is used, what answers being dropped still hold.
    std::size_t dropping_ = 0;
    std::size_t givenBack_ = 0;
    std::uint64_t nextAnswer_ = 0;
    /// Oldest first.
    std::map<std::uint64_t, Answer> held_;
    std::map<std::uint64_t, std::size_t> dropped_;
    std::uint64_t nextBody_ = 0;
    std::map<std::uint64_t, Body> bodies_;
    std::map<std::string, Holding> holdings_;
    /// The networks by what their bodies hold, the most last.
    std::set<std::pair<std::size_t, std::string>> byHolding_;
};

}  // namespace server
