#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "accounts/ProvenAddresses.h"
#include "common/ClientKey.h"
#include "common/Parameters.h"
#include "common/Shares.h"

namespace server {

/// Who besides the game that was shown a base may send its result, which comes without a password. A phone moves from
/// its Wi-Fi to mobile data during a battle, or sits behind a carrier's NAT that gives each connection its own address:
/// so a result is taken from the address that was shown the base, and from one where the player's game has given his
/// password since (its heartbeat runs in battle). One from anywhere else is held until the player's game next gives his
/// password from that same address, which takes it first; a stranger's, whose address never does, is forgotten.
///
/// One result is held for each player and address, for kHeldFor at most, and only for the attack that was open when
/// it came. All that is held is one resource of the rule of shares (common/Shares.h), each result counted for its
/// sender: a stranger who sends results from a crowd of addresses holds his network's share, and makes room for his
/// newest by dropping his own oldest, while a player's own result finds its room. What is held lives in memory only.
///
/// For the game's turn: it is used only under the game's lock.
class ResultSenders {
public:
    /// Several of the game's heartbeats, every half minute, and the requests that take it home after a battle.
    static constexpr Seconds kHeldFor = 5 * kMinute;
    /// Some hundred of the longest results at once, thousands of the usual ones.
    static constexpr std::size_t kCapacity = 32 << 20;

    explicit ResultSenders(const ProvenAddresses& proofs, std::size_t capacity = kCapacity);

    /// The player has just been shown an attack: what is held for an earlier one is forgotten.
    void shown(const std::string& playerId, Seconds now);
    /// Whether the address, as ClientKey writes a peer, has proved the player's password since his attack was shown.
    bool hasProved(const std::string& playerId, const std::string& address, Seconds now) const;

    /// Holds a result for the player's open attack, in place of one held from the same address, which goes only once
    /// this one is held. False if the rule of shares finds it no room; where memory fails it throws, and the one held
    /// from that address stays.
    bool hold(const std::string& playerId, const ClientKey& sender, const Parameters& result, Seconds now);
    /// The result held for the player from the address, if any; it stays held until forget().
    const Parameters* heldFrom(const std::string& playerId, const std::string& address, Seconds now);
    void forget(const std::string& playerId, const std::string& address);

    std::size_t heldCount() const { return held_.size(); }
    std::size_t heldBytes() const { return book_.used(); }

private:
    /// By player, then by the sender's address.
    using Key = std::pair<std::string, std::string>;
    struct Held {
        Parameters result;
        Holder sender;
        Shares::Piece piece = 0;
        std::size_t bytes = 0;
        Seconds since = 0;
    };
    using HeldResults = std::map<Key, Held>;

    /// Forgets what has been held too long, and what tells of attacks shown too long ago to matter; a moment past the
    /// present, after the clock was set back, is taken as the present.
    void sweep(Seconds now);
    void drop(HeldResults::iterator held);

    const ProvenAddresses& proofs_;
    Shares book_;
    HeldResults held_;
    std::map<Shares::Piece, Key> pieces_;
    Shares::Piece nextPiece_ = 0;
    /// When each player was last shown an attack, for as long as a proof lasts: one older than that is older than
    /// every proof that lasts, and so is one shown before the server started.
    std::map<std::string, Seconds> shown_;
    Seconds lastSweep_ = 0, lastShownSweep_ = 0;
};

}  // namespace server
