#include "connections/OpenFiles.h"

#include <fmt/core.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace server {

int openFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT_MAX;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, INT_MAX));
}

namespace {

std::size_t halfOf(int limit, int keptFree) { return static_cast<std::size_t>(std::max(limit - keptFree, 0)) / 2; }

using State = ConnectionState;

/// The order in which an address gives up its connections' places, cheapest first: where a connection stands in its
/// address's line by its state, the lowest rank first; without a rank, it never gives way.
struct Rank {
    State state;
    std::optional<unsigned> rank;
};
constexpr unsigned kUnfinished = 0;
constexpr std::array<Rank, kConnectionStates> kOrder = {{
    // It has asked for nothing yet, and what has waited the longest for a whole request is the likeliest stalled.
    {State::kReadingHeader, kUnfinished},
    {State::kReadingBody, kUnfinished},
    // Last: it is answered busy, in its own reply form, and closed, without running.
    {State::kAwaitingGame, 5},
    {State::kWithGame, std::nullopt},
    // The game has done what it asked; the answer unread the longest goes first.
    {State::kAnswering, 4},
    {State::kIdle, 2},
    {State::kLingering, 3},
    {State::kYetToLogIn, kUnfinished},
    // The one quiet the longest goes first.
    {State::kLoggedIn, 1},
    {State::kClosing, std::nullopt},
}};

static_assert(isByState(kOrder));

std::optional<unsigned> rankOf(State state) { return kOrder[static_cast<std::size_t>(state)].rank; }

}  // namespace

OpenFiles::OpenFiles(int limit, int keptFree)
    : limit_(limit),
      http_(halfOf(limit, keptFree),
            fmt::format("connections have come near the limit of {} open files; new ones are closed", limit)),
      chat_(halfOf(limit, keptFree),
            fmt::format("chat connections have taken their share of the limit of {} open files; new ones are closed",
                        limit)) {}

std::size_t OpenFiles::used(Port port) const {
    const std::lock_guard locked(lock_);
    return half(port).book.used();
}

// Whether room can be made is known before anyone gives way: each that gives way frees one place, the one asked for.
// The place is made before the lock, so that a place that fails to be made, or to be counted, ends outside it.
std::shared_ptr<OpenFiles::Place> OpenFiles::admit(Port port, const ClientKey& client, GiveWay onGivingWay,
                                                   const AddressCap& cap, const AlsoAdmits& alsoAdmits) {
    DeferredTells<ConnectionState> losers(lock_, placesTold_);
    auto place = std::make_shared<Place>(*this, port, client, std::move(onGivingWay));
    {
        const std::lock_guard locked(lock_);
        Half& half = this->half(port);
        if (half.book.heldBy(client) >= cap.open || half.book.offeredBy(client, kUnfinished) >= cap.unfinished)
            return nullptr;
        if (half.book.fits(1) || half.book.giverFor(client, 1)) {
            if (alsoAdmits && !alsoAdmits()) return nullptr;
            place->number_ = ++placesGiven_;
            half.places.emplace(place->number_, place.get());
            half.book.makeRoom(client, 1, [&](const Shares::Giver& giver) { giveWay(half, giver, losers); });
            half.book.take(client, 1);
            place->isCounted_ = true;
            place->setLocked(port == Port::kHttp ? State::kReadingHeader : State::kYetToLogIn);
            return place;
        }
    }
    warn(port);
    return nullptr;
}

// The book has taken the piece out of its line already.
void OpenFiles::giveWay(Half& half, const Shares::Giver& giver, DeferredTells<ConnectionState>& losers) {
    Place* first = half.places.at(giver.piece);
    first->given_ = true;
    half.book.giveBack(giver.holder, 1);
    losers.add(first->told_, first->state_);
}

void OpenFiles::warn(Port port) {
    Half& half = this->half(port);
    half.warnings.write(half.warning);
}

OpenFiles::Place::~Place() {
    std::unique_lock locked(files_.lock_);
    told_.awaitTold(locked, files_.placesTold_);
    Half& half = files_.half(port_);
    half.book.withdraw(holder_, number_);
    half.places.erase(number_);
    if (isCounted_ && !given_) half.book.giveBack(holder_, 1);
}

bool OpenFiles::Place::setState(ConnectionState state) {
    const std::lock_guard locked(files_.lock_);
    // A place that has given way already is closing.
    if (given_) return false;
    setLocked(state);
    return true;
}

bool OpenFiles::Place::moveState(ConnectionState from, ConnectionState to) {
    const std::lock_guard locked(files_.lock_);
    if (given_ || state_ != from) return false;
    setLocked(to);
    return true;
}

void OpenFiles::Place::takeBack(ConnectionState state) {
    const std::lock_guard locked(files_.lock_);
    if (!std::exchange(given_, false)) return;
    files_.half(port_).book.take(holder_, 1);
    // Withdrawn as it gave way: it stands anew.
    state_ = ConnectionState::kClosing;
    setLocked(state);
}

void OpenFiles::Place::setLocked(ConnectionState state) {
    Shares& book = files_.half(port_).book;
    const std::optional<unsigned> rank = rankOf(state), before = rankOf(state_);
    const bool keepsTurn = state != state_ && rank == before;
    state_ = state;
    if (keepsTurn) return;
    if (!rank) return book.withdraw(holder_, number_);
    book.offer(holder_, number_, {.kind = *rank, .turn = ++files_.turnsTaken_});
}

}  // namespace server
