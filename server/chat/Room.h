#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/FineClock.h"
#include "state/Saved.h"

namespace server {

class Game;

namespace chat {

class FrameReader;

/// What a frame for many goes to in one turn of its sender at most, before the others' turns: a whisper or a login of
/// another network waits for about this many frames, not for a whole post to the room.
inline constexpr std::size_t kFramesInASlice = 64;

/// Where the rest of a frame for many waits: before its sender's later frames, as a message's must, so that each
/// hearer hears his messages in order; or after them, as the notice of his coming, which need not hold him up.
enum class Rest { kBeforeLater, kAfterLater };

/// One connection, as the room sees it. No call comes back into the room before it has returned.
class Peer {
public:
    virtual void send(const std::string& frame) = 0;
    virtual void close() = 0;
    /// Runs `work` in the peer's turn of the game, on the game's worker, where it may touch nothing of the room; then
    /// `then` on the room's thread, unless the peer has closed meanwhile or the work failed. The peer hands the room
    /// none of its next frames until then, so that a connection has one frame at a time waiting for the game.
    virtual void takeTurn(std::function<void()> work, std::function<void()> then) = 0;
    /// Runs `slice` on the room's thread in the peer's next turn of the room, and again in a turn after while it
    /// returns true, as `rest` says; each turn is charged by the frames that it sends, so that what goes to many costs
    /// its sender's network by its hearers. It may outlive the peer.
    virtual void spread(std::function<bool()> slice, Rest rest) = 0;

    /// Where it connects from.
    std::string address;
    /// Empty until it has logged in.
    std::string playerId;

protected:
    ~Peer() = default;
};

/// How fast each player may make the others hear of him: a burst after a pause, then one each so often. It remembers
/// only those who have been heard from in the last few seconds.
class Pace {
public:
    Pace(FineTime interval, int burst) : interval_(interval), burst_(burst) {}

    /// Takes so many of the player's turns now, at most a burst; else how long he has still to wait, and nothing
    /// changes.
    FineTime take(const std::string& id, FineTime now, std::size_t turns = 1);

private:
    const FineTime interval_;
    const int burst_;
    /// Until when each player has used up his pace, while that is still to come.
    std::map<std::string, FineTime> dues_;
    /// When dues_ last forgot those who have caught up.
    FineTime lastSweep_{0};
};

/// Who is in the chat, and who hears what. Names and clans come from the game's records at the moment of each message,
/// whatever a client claims. A login, which carries no password, is taken only from an address where that player's
/// game has lately given its password. For one thread: what needs the game's records runs in the sender's turn of the
/// game and hands what it found back to that thread.
class Room {
public:
    /// Hands one frame to many peers at once, as each slice of a frame for many goes, so that they can be booked
    /// together; unless it is given, to each in turn.
    using SendToMany = std::function<void(std::span<Peer* const> hearers, const std::string& frame)>;

    /// The clock paces whispers and clan posts, which come faster than the game's clock of whole seconds could tell.
    Room(Game& game, std::function<FineTime()> clock, SendToMany sendToMany = {});

    /// A frame without its length. One that is damaged or unknown is ignored.
    void receive(Peer& peer, std::string_view payload);
    void leave(const Peer& peer);

private:
    struct Post;
    struct Heard;
    struct Spread;

    void logIn(Peer& peer, FrameReader& fields);
    /// Once the game has told whether the player may log in from there, and his name if he may.
    void enter(Peer& peer, const std::string& id, const std::optional<std::string>& nickname);
    void post(Peer& peer, FrameReader& fields);
    /// Once the game has given the message its sender's name and clan.
    void deliver(Peer& peer, const Post& post, const Heard& heard);
    /// Why the message may not go, if the room alone can tell: before the game's turn and without its hearers, so that
    /// a flood of what is refused costs little. What it lets through has taken the sender's pace or his world wait.
    std::optional<std::string> refusalOf(const Peer& peer, const Post& post);
    /// Sends the frame to the next slice of those it goes to; true if some are left.
    bool spreadSome(Spread& spread);
    /// Sends the frame a slice at a time in the peer's turns, the first at once.
    void spread(Peer& peer, Spread spread, Rest rest);
    /// Why the sender may not post to the world yet, if he may not; else his post counts from now.
    std::optional<std::string> keepWorldWait(const std::string& id, Seconds now);
    /// Why the sender may not whisper or post to his clan yet, if he may not.
    std::optional<std::string> keepPace(const std::string& id);

    Game& game_;
    std::map<std::string, Peer*> present_;
    /// When each player last posted to the world, while it matters. It outlives their connections.
    std::map<std::string, Seconds> worldPosts_;
    std::function<FineTime()> clock_;
    SendToMany sendToMany_;
    /// Of each player's whispers and clan posts together, and apart from them of the others' hearing that he has come.
    /// Both outlive his connections.
    Pace messages_, comings_;
    /// Of everyone's comings together, which the whole room hears, and of the frames that those notices are.
    Pace roomComings_, noticeFrames_;
    /// When worldPosts_ last forgot the posts whose wait is over.
    Seconds lastWorldSweep_ = 0;
};

}  // namespace chat
}  // namespace server
