#include "game/ResultSenders.h"

#include <algorithm>

namespace server {

ResultSenders::ResultSenders(const ProvenAddresses& proofs, std::size_t capacity) : proofs_(proofs), book_(capacity) {}

void ResultSenders::shown(const std::string& playerId, Seconds now) {
    sweep(now);
    shown_[playerId] = now;
    for (auto held = held_.lower_bound({playerId, ""}); held != held_.end() && held->first.first == playerId;)
        drop(held++);
}

bool ResultSenders::hasProved(const std::string& playerId, const std::string& address, Seconds now) const {
    const std::optional<Seconds> proof = proofs_.lastProof(playerId, address, now);
    if (!proof) return false;
    const auto shown = shown_.find(playerId);
    return shown == shown_.end() || *proof >= std::min(shown->second, now);
}

bool ResultSenders::hold(const std::string& playerId, const ClientKey& sender, const Parameters& result, Seconds now) {
    sweep(now);
    const Key key{playerId, sender.peer};
    // Made before anything changes, so that a failed allocation leaves what is held as it was.
    HeldResults fresh;
    fresh.emplace(key, Held{.result = result,
                            .sender = sender,
                            .piece = nextPiece_,
                            // The other fields of the form are bounded by the form's longest without its result.
                            .bytes = result.raw("result").size() + Parameters::kLongestForm,
                            .since = now});
    std::map<Shares::Piece, Key> freshPiece;
    freshPiece.emplace(nextPiece_, key);
    const std::size_t bytes = fresh.begin()->second.bytes;

    // The one held from the same address goes once this one has its room, so that it stays where this one finds none
    // or memory fails; where room is short it may give way itself, as its sender's oldest.
    const bool fits = book_.makeRoom(sender, bytes,
                                     [this](const Shares::Giver& giver) { drop(held_.find(pieces_.at(giver.piece))); });
    if (!fits) return false;
    book_.take(sender, bytes);
    try {
        // The oldest of an address gives way first.
        book_.offer(sender, nextPiece_, {.turn = nextPiece_});
    } catch (...) {
        book_.giveBack(sender, bytes);
        throw;
    }
    if (const auto before = held_.find(key); before != held_.end()) drop(before);
    held_.insert(fresh.extract(fresh.begin()));
    pieces_.insert(freshPiece.extract(freshPiece.begin()));
    ++nextPiece_;
    return true;
}

const Parameters* ResultSenders::heldFrom(const std::string& playerId, const std::string& address, Seconds now) {
    sweep(now);
    const auto held = held_.find({playerId, address});
    return held != held_.end() ? &held->second.result : nullptr;
}

void ResultSenders::forget(const std::string& playerId, const std::string& address) {
    if (const auto held = held_.find({playerId, address}); held != held_.end()) drop(held);
}

void ResultSenders::sweep(Seconds now) {
    // Each second for what is held, which is little; once a minute for the players shown an attack, who may be all.
    if (now == lastSweep_) return;
    lastSweep_ = now;
    for (auto held = held_.begin(); held != held_.end();) {
        Seconds& since = held->second.since;
        since = std::min(since, now);
        if (now - since > kHeldFor) {
            drop(held++);
        } else {
            ++held;
        }
    }
    if (now - lastShownSweep_ < kMinute && now >= lastShownSweep_) return;
    lastShownSweep_ = now;
    for (auto shown = shown_.begin(); shown != shown_.end();) {
        shown->second = std::min(shown->second, now);
        if (now - shown->second > ProvenAddresses::kLifetime) {
            shown = shown_.erase(shown);
        } else {
            ++shown;
        }
    }
}

void ResultSenders::drop(HeldResults::iterator held) {
    book_.withdraw(held->second.sender, held->second.piece);
    book_.giveBack(held->second.sender, held->second.bytes);
    pieces_.erase(held->second.piece);
    held_.erase(held);
}

}  // namespace server
