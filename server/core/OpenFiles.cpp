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

std::size_t OpenFiles::unfinishedOf(const Half& half, const HolderKey& holder) const {
    const auto found = half.yielding.find(holder);
    if (found == half.yielding.end()) return 0;
    const auto& line = found->second;
    return static_cast<std::size_t>(std::distance(line.begin(), line.lower_bound({Standing::kIdle, 0})));
}

// Whether room can be made is known before anyone gives way: each that gives way frees one place, the one asked for.
std::shared_ptr<OpenFiles::Place> OpenFiles::admit(Port port, const ClientKey& client, const AddressCap& cap,
                                                   const AlsoAdmits& alsoAdmits) {
    Shares::Holder holder{client.network, client.address};
    {
        const std::lock_guard locked(lock_);
        Half& half = this->half(port);
        if (half.book.heldBy(client) >= cap.open ||
            unfinishedOf(half, {holder.network, holder.address}) >= cap.unfinished)
            return nullptr;
        const auto mayGive = [&](const Shares::Holder& other) {
            return half.yielding.contains({other.network, other.address});
        };
        if (half.book.fits(1) || half.book.giverFor(client, 1, mayGive)) {
            if (alsoAdmits && !alsoAdmits()) return nullptr;
            half.book.makeRoom(client, 1, mayGive, [&](const Shares::Holder& giver) { giveWay(half, giver); });
            half.book.take(client, 1);
            auto place = std::make_shared<Place>(*this, port, std::move(holder));
            place->standLocked(Standing::kUnfinished);
            return place;
        }
    }
    warn(port);
    return nullptr;
}

void OpenFiles::giveWay(Half& half, const Shares::Holder& giver) {
    const auto places = half.yielding.find({giver.network, giver.address});
    Place* first = places->second.begin()->second;
    const Standing standing = first->standing_;
    first->standLocked(Standing::kHeld);
    first->given_ = true;
    half.book.giveBack(giver, 1);
    if (first->close_) first->close_(standing);
}

void OpenFiles::warn(Port port) {
    Half& half = this->half(port);
    half.warnings.write(half.warning);
}

OpenFiles::Place::~Place() {
    const std::lock_guard locked(files_.lock_);
    standLocked(Standing::kHeld);
    if (!given_) files_.half(port_).book.giveBack(holder_, 1);
}

void OpenFiles::Place::whenGivingWay(std::function<void(Standing)> close) {
    const std::lock_guard locked(files_.lock_);
    close_ = std::move(close);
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
    auto& byHolder = files_.half(port_).yielding;
    const HolderKey key{holder_.network, holder_.address};
    if (standing_ != Standing::kHeld) {
        const auto places = byHolder.find(key);
        places->second.erase({standing_, since_});
        if (places->second.empty()) byHolder.erase(places);
    }
    standing_ = standing;
    since_ = ++files_.standingsTaken_;
    if (standing != Standing::kHeld) byHolder[key].emplace(InLine{standing, since_}, this);
}

}  // namespace server
