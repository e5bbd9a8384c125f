/*
 * Divides the open files between two kinds of connection, HTTP and chat, and lets unfinished
 * connections give way to newcomers. admit() counts a connection in its half's book and returns a
 * Place; while that place is marked unfinished it is offered to the book, whose makeRoom() may
 * pick it for giveWay(). One lock guards both halves and the state of their places.
 */
#include "core/OpenFiles.h"

#include <fmt/core.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>

namespace server {

int openFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT_MAX;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, INT_MAX));
}

namespace {

// A limit of 1000 with 100 kept free gives 450 to each half. A limit below `keptFree` gives 0,
// where a negative number would become a huge size.
std::size_t halfOf(int limit, int keptFree) { return static_cast<std::size_t>(std::max(limit - keptFree, 0)) / 2; }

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

std::shared_ptr<OpenFiles::Place> OpenFiles::admit(Port port, const ClientKey& client, const AddressCap& cap) {
    {
        const std::lock_guard locked(lock_);
        Half& half = this->half(port);
        // A client at its own cap is turned away without a warning, for the half itself may still
        // have room.
        if (half.book.heldBy(client) >= cap.open || half.book.offeredBy(client) >= cap.unfinished) return nullptr;
        if (half.book.makeRoom(client, 1, [&](const Shares::Giver& giver) { giveWay(half, giver); })) {
            half.book.take(client, 1);
            auto place = std::make_shared<Place>(*this, port, client, ++placesGiven_);
            half.places.emplace(place->order_, place.get());
            return place;
        }
    }
    warn(port);
    return nullptr;
}

void OpenFiles::giveWay(Half& half, const Shares::Giver& giver) {
    Place* oldest = half.places.at(giver.piece);
    oldest->unfinished_ = false;
    oldest->given_ = true;
    half.book.giveBack(giver.holder, 1);
    // This runs with lock_ held, which setUnfinished() and the destructor of Place take too.
    if (oldest->close_) oldest->close_();
}

void OpenFiles::warn(Port port) {
    Half& half = this->half(port);
    half.warnings.write(half.warning);
}

OpenFiles::Place::~Place() {
    const std::lock_guard locked(files_.lock_);
    // The offer goes before the entry in `places`, since giveWay() looks up whatever the book
    // offers with at().
    setUnfinishedLocked(false);
    Half& half = files_.half(port_);
    half.places.erase(order_);
    if (!given_) half.book.giveBack(holder_, 1);
}

void OpenFiles::Place::whenGivingWay(std::function<void()> close) {
    const std::lock_guard locked(files_.lock_);
    close_ = std::move(close);
}

void OpenFiles::Place::setUnfinished(bool unfinished) {
    const std::lock_guard locked(files_.lock_);
    setUnfinishedLocked(unfinished);
}

void OpenFiles::Place::takeBack() {
    const std::lock_guard locked(files_.lock_);
    // Only a place that has given way is counted anew, so a second call adds nothing; the
    // destructor then gives it back as usual.
    if (!std::exchange(given_, false)) return;
    files_.half(port_).book.take(holder_, 1);
}

void OpenFiles::Place::setUnfinishedLocked(bool unfinished) {
    // A place that has given way already is closing.
    if (given_ || unfinished == unfinished_) return;
    unfinished_ = unfinished;
    Shares& book = files_.half(port_).book;
    if (unfinished) {
        // The order of admission is also the turn, so place 3 gives way before place 7.
        book.offer(holder_, order_, {.turn = order_});
    } else {
        book.withdraw(holder_, order_);
    }
}

}  // namespace server
