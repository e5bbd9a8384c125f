#include "connections/OpenFiles.h"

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

// Whether room can be made is known before anyone gives way: each that gives way frees one place, the one asked for.
std::shared_ptr<OpenFiles::Place> OpenFiles::admit(Port port, const ClientKey& client, GiveWay onGivingWay,
                                                   const AddressCap& cap, const AlsoAdmits& alsoAdmits) {
    Telling<Standing> losers(lock_, placesTold_);
    {
        const std::lock_guard locked(lock_);
        Half& half = this->half(port);
        if (half.book.heldBy(client) >= cap.open ||
            half.book.offeredBy(client, static_cast<unsigned>(Standing::kUnfinished)) >= cap.unfinished)
            return nullptr;
        if (half.book.fits(1) || half.book.giverFor(client, 1)) {
            if (alsoAdmits && !alsoAdmits()) return nullptr;
            half.book.makeRoom(client, 1, [&](const Shares::Giver& giver) { giveWay(half, giver, losers); });
            half.book.take(client, 1);
            auto place = std::make_shared<Place>(*this, port, client, ++placesGiven_, std::move(onGivingWay));
            half.places.emplace(place->number_, place.get());
            place->standLocked(Standing::kUnfinished);
            return place;
        }
    }
    warn(port);
    return nullptr;
}

// The book has taken the piece out of its line already.
void OpenFiles::giveWay(Half& half, const Shares::Giver& giver, Telling<Standing>& losers) {
    Place* first = half.places.at(giver.piece);
    const Standing standing = std::exchange(first->standing_, Standing::kHeld);
    first->given_ = true;
    half.book.giveBack(giver.holder, 1);
    losers.add(first->giveWay_, standing, first->beingTold_);
}

void OpenFiles::warn(Port port) {
    Half& half = this->half(port);
    half.warnings.write(half.warning);
}

OpenFiles::Place::~Place() {
    std::unique_lock locked(files_.lock_);
    Telling<Standing>::awaitTold(locked, files_.placesTold_, beingTold_);
    standLocked(Standing::kHeld);
    Half& half = files_.half(port_);
    half.places.erase(number_);
    if (!given_) half.book.giveBack(holder_, 1);
}

bool OpenFiles::Place::stand(Standing standing) {
    const std::lock_guard locked(files_.lock_);
    // A place that has given way already is closing.
    if (given_) return false;
    standLocked(standing);
    return true;
}

void OpenFiles::Place::takeBack() {
    const std::lock_guard locked(files_.lock_);
    if (!std::exchange(given_, false)) return;
    files_.half(port_).book.take(holder_, 1);
}

void OpenFiles::Place::standLocked(Standing standing) {
    Shares& book = files_.half(port_).book;
    standing_ = standing;
    if (standing == Standing::kHeld) return book.withdraw(holder_, number_);
    book.offer(holder_, number_, {.kind = static_cast<unsigned>(standing), .turn = ++files_.standingsTaken_});
}

}  // namespace server
