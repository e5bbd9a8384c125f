#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/ClientKey.h"

namespace server {

/// What one shared resource holds for each network and for each address in it, the pieces of it that may give way,
/// and the one rule by which room is found in it, which the hash places, the open files of both ports and the memory of
/// both all follow.
///
/// While there is room, anyone takes it. When it is full, a newcomer takes room from the network that holds the most,
/// and within it from the address that holds the most, which gives up one of its pieces at a time: that holder stays
/// at least as large as the newcomer's network would be with what it asks, so that no two networks take room from
/// each other back and forth. A newcomer is refused only when his network would then hold as much as any other. The
/// shares nest: a newcomer to whom no other network gives way takes room in the same way from the address of his own
/// network that holds the most. So a stranger with thousands of addresses holds one network's share, and a player who
/// comes to a resource that a crowd has filled always finds his place.
///
/// Among holders that hold alike, the one that came last gives way first; a holder that holds and offers nothing is
/// forgotten, and comes anew when it comes again.
///
/// Only what has a piece that may give way is a giver: a holder whose every piece may not (a request the game is
/// running, a hash under way) is passed over. The book keeps, for each holder, the pieces that the resource has
/// offered, in the order in which they go, and it ranks only the networks and addresses that have one, so that finding
/// the giver and its piece is a lookup, however many hold pieces that may not give way. A holder that changes moves in
/// the rankings when they are next read, once however often it changed meanwhile.
///
/// How a resource uses it:
///  - take() and giveBack() count what a holder holds, whatever it is;
///  - offer() says that one of its pieces, by the resource's own number (a connection's, a job's), may give way, and
///    where it stands in the holder's line: the lowest Order goes first. Offering it again moves it in the line, as
///    when a connection's standing changes;
///  - withdraw() says that it may no longer give way: it is under way, or gone. Withdrawing what is not offered is
///    nothing, so a resource may withdraw a piece whenever it ends;
///  - makeRoom() has the givers give up a piece each, through the resource's own `giveOne`, until the amount fits. The
///    book withdraws the piece before it calls `giveOne`, which gives back what the piece held (and may offer it again,
///    as when room could not be made after all and what gave way is put back);
///  - enter() gives a resource that books for one holder often, as for a connection while it is open, the holder's
///    entry, which the same calls take in place of its names, until leave().
/// Which pieces may give way, and in which order (the newest waiting hash, the oldest connection that has not sent a
/// whole request, then bodies, then answers), is the resource's to say.
///
/// For one thread at a time: the resource holds its own lock around it.
class Shares {
public:
    using Holder = server::Holder;
    /// A piece of the resource that may give way, by the resource's own number for it, unique within the book.
    using Piece = std::uint64_t;
    /// Where a piece stands in its holder's line to give way: the lowest kind goes first, and within a kind the lowest
    /// turn, which is most often when it took its standing (older first). A resource whose newest goes first counts its
    /// turns down.
    struct Order {
        unsigned kind = 0;
        std::uint64_t turn = 0;
        auto operator<=>(const Order&) const = default;
    };
    /// Who gives way, and which of its pieces.
    struct Giver {
        Holder holder;
        Piece piece;
    };

    /// A holder's entry in the book, for a resource that books for one holder often, as for a connection while it is
    /// open: the calls that take it reach the holder without looking it up by its names. The book keeps the holder
    /// while its entry is kept, even when it holds and offers nothing.
    class Entry;

    explicit Shares(std::size_t capacity);

    std::size_t capacity() const { return capacity_; }
    std::size_t used() const { return used_; }
    bool fits(std::size_t amount) const { return used_ + amount <= capacity_; }
    std::size_t heldBy(const Holder& holder) const;
    std::size_t heldByNetwork(const std::string& network) const;
    /// How many of the holder's pieces of that kind may give way.
    std::size_t offeredBy(const Holder& holder, unsigned kind) const;

    /// Counts what the holder holds, whether or not it fits: the resource has decided.
    void take(const Holder& holder, std::size_t amount);
    /// At most what the holder holds.
    void giveBack(const Holder& holder, std::size_t amount);

    /// The holder's piece may give way, standing in its line at `order`.
    void offer(const Holder& holder, Piece piece, Order order);
    /// The holder's piece may no longer give way.
    void withdraw(const Holder& holder, Piece piece);

    /// Who gives way so that the client finds room for `amount` more, and the first piece of its line: after each
    /// piece the resource gives back, it asks again, until the amount fits. Nothing when it fits already or when the
    /// client is to be refused; tell the two apart with fits(). Not const only because it brings the rankings up to
    /// date: it changes nothing that the book counts.
    std::optional<Giver> giverFor(const Holder& client, std::size_t amount);
    /// Has the givers that giverFor names give up a piece each through `giveOne`, which gives its amount back, until
    /// the amount fits or nobody gives way; whether it fits.
    bool makeRoom(const Holder& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne);
    /// The same for what is never refused, as an answer that the game has made: where the rule names nobody and it
    /// still does not fit, the client's own address gives up its pieces first, and then the largest network's largest
    /// address, so that a smaller network never gives way before a larger one. Whether it fits; it does unless no
    /// piece is left that may give way.
    bool forceRoom(const Holder& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne);

    Entry enter(const Holder& holder);
    /// The entry is kept no longer: the holder is forgotten once it holds and offers nothing.
    void leave(const Entry& entry);
    /// The same calls for a holder by its entry.
    void take(const Entry& holder, std::size_t amount);
    void giveBack(const Entry& holder, std::size_t amount);
    void offer(const Entry& holder, Piece piece, Order order);
    void withdraw(const Entry& holder, Piece piece);
    bool makeRoom(const Entry& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne);
    bool forceRoom(const Entry& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne);

private:
    /// Where a holder stands among the givers: by what it holds, and among those that hold alike by the number of its
    /// entry, so that the newest to come gives way first; a number, so that a crowd whose thousands of addresses hold
    /// alike is ranked without comparing their names. The largest last.
    struct Rank {
        std::size_t held = 0;
        std::uint64_t entry = 0;
        auto operator<=>(const Rank&) const = default;
    };
    template <typename Iterator>
    using Ranking = std::map<Rank, Iterator>;
    using Line = std::set<std::pair<Order, Piece>>;
    using Offered = std::map<Piece, Order>;
    using Kinds = std::map<unsigned, std::size_t>;
    struct Address {
        std::uint64_t entry = 0;
        std::size_t held = 0;
        /// Its pieces that may give way, the first to go first, and where each stands.
        Line line;
        Offered offered;
        /// How many of them are of each kind.
        Kinds kinds;
        /// Where it stands among its network's givers, while it is one.
        std::optional<Rank> ranked;
        /// Its place among those yet to be ranked anew, while it is one of them.
        std::optional<std::size_t> unranked;
        /// How many entries of it are kept.
        std::size_t kept = 0;

        bool isIdle() const { return held == 0 && line.empty() && kept == 0; }
    };
    using Addresses = std::map<std::string, Address>;
    struct Network {
        std::uint64_t entry = 0;
        std::size_t held = 0;
        Addresses addresses;
        /// Its addresses that hold some and have a piece that may give way.
        Ranking<Addresses::iterator> givers;
        std::optional<Rank> ranked;
    };
    using Networks = std::map<std::string, Network>;
    using Place = std::pair<Networks::iterator, Addresses::iterator>;
    /// A giver as the book finds it, before the resource is told.
    struct Found {
        Place place;
        Piece piece;
    };
    /// The client's own entries, as far as it has them: its network's, or the end of the networks.
    struct Own {
        Networks::iterator network;
        std::optional<Addresses::iterator> address;
    };

    /// The holder's entries, made if need be.
    Place placeOf(const Holder& holder);
    /// The holder's entries, if it has them.
    std::optional<Place> find(const Holder& holder);
    /// Changes what the holder holds or offers through `change`, and forgets the holder once it holds and offers
    /// nothing. Its place in the rankings of givers is brought up to date once they are next read.
    template <typename Change>
    void change(Place place, const Change& apply);
    /// Forgets the holder, which holds and offers nothing and whose entry is not kept.
    void forget(Place place);
    void take(Place place, std::size_t amount);
    void giveBack(Place place, std::size_t amount);
    void offer(Place place, Piece piece, Order order);
    /// Puts the piece in the address's line, or takes it out, with its count of its kind.
    void line(Address& address, Piece piece, Order order);
    void unline(Address& address, Piece piece, Order order);
    /// Ranks anew each holder that has changed since the rankings were last read.
    void rankChanged();
    /// Where the network stands among the givers, if it is one.
    static std::optional<Rank> rankOf(const Network& network);
    /// Moves the entry in its ranking to `wanted`, or out of it; nothing when it stands there already.
    template <typename Iterator>
    static void rank(Ranking<Iterator>& ranking, Iterator entry, std::optional<Rank> wanted);
    void withdraw(Place place, Piece piece);
    Own ownOf(const Holder& client);
    Own ownOf(const Entry& client) const;
    /// giverFor(), as the book finds it.
    std::optional<Found> findGiver(const Own& client, std::size_t amount);
    /// Who gives way for what is never refused once the rule names nobody.
    std::optional<Found> findLastGiver(const Own& client);
    template <typename Client>
    bool makeRoomFor(const Client& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne);
    template <typename Client>
    bool forceRoomFor(const Client& client, std::size_t amount, const std::function<void(const Giver&)>& giveOne);
    /// Withdraws the giver's piece and tells the resource.
    void give(const Found& found, const std::function<void(const Giver&)>& giveOne);
    /// The largest in the ranking, but for `skipped`, if it holds more than `floor`.
    template <typename Iterator, typename Skipped>
    static std::optional<Iterator> largestAbove(const Ranking<Iterator>& ranking, std::size_t floor, Skipped skipped);

    const std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t nextEntry_ = 0;
    Networks networks_;
    /// The networks that hold some and have an address among their givers.
    Ranking<Networks::iterator> givers_;
    /// The holders that have changed since the rankings were last read: a holder whose pieces come and go, and whose
    /// frames are taken and given back, several times between two looks for a giver moves in them once, if at all.
    std::vector<Place> changed_;
    static constexpr std::size_t kMostChanged = 64;
    /// The nodes of the lines that pieces have left, kept for the next pieces offered, so that a piece that gives way
    /// and is offered again, as a chat connection does for each of its frames, costs no allocation.
    struct Spares {
        std::vector<Line::node_type> line;
        std::vector<Offered::node_type> offered;
        std::vector<Kinds::node_type> kinds;
    };
    Spares spares_;
    /// As many of each as are kept, room for which is made at once, so that keeping one never fails.
    static constexpr std::size_t kSpares = 16;

public:
    class Entry {
    public:
        Entry() = default;

    private:
        friend class Shares;
        explicit Entry(Place place) : place_(place) {}

        Place place_;
    };
};

}  // namespace server
