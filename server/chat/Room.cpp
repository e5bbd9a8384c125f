#include "chat/Room.h"

#include <fmt/core.h>

#include <algorithm>

#include "chat/Frames.h"
#include "common/Parameters.h"
#include "game/Game.h"

namespace server::chat {
namespace {

enum Channel : std::uint8_t { kWorld = 1, kClan = 2, kWhisper = 3, kSystem = 4 };
enum Result : std::uint8_t { kRefused = 0, kSent = 1 };

/// In bytes. The game's input box holds 50 characters, but emoticons can be added beyond that.
constexpr std::size_t kLongestText = 300;
/// Between two posts of a player to the world. The game waits 30 s, but by its own reckoning of this clock, which
/// follows it only to the whole second and a reply's delay late, and is set anew by every reply: two posts that it
/// sends 30 s apart can arrive 26 s apart by this clock.
constexpr Seconds kWorldWait = 26;
/// Whispers and clan posts of one player, together: one each 200 ms, or a burst of 10 after a pause. Far more than
/// anyone types, and player ids are public, so that a stranger could otherwise fill anyone's connection. The others
/// hear of his comings at the same pace, apart from his messages: the game connects anew after each change of scene.
constexpr FineTime kPace = std::chrono::milliseconds(200);
constexpr int kBurst = 10;
/// Of everyone's comings together: 10 a second, 20 at once after a pause. Everyone present hears each one told, so
/// that thousands logging in at once would otherwise cost the chat a frame for each of them to each of the others.
/// Past it a login is taken without the notice.
constexpr FineTime kRoomPace = std::chrono::milliseconds(100);
constexpr int kRoomBurst = 20;
/// Of the frames that the notices are, one to each present: 20,000 a second, 40,000 at once. Each is written on its
/// own, so that with thousands present even the room's pace would keep the chat's thread busy with them.
constexpr FineTime kNoticeFramePace = std::chrono::microseconds(50);
constexpr int kNoticeFrameBurst = 40'000;
/// The one key of the room's own pace.
const std::string kWholeRoom;

/// The clan is the sender's as every request sees it: none if his is set aside.
std::string resultFrame(std::optional<std::string_view> refusal) {
    if (!refusal) return FrameWriter(FrameId::kResult).byte(kSent).frame();
    return FrameWriter(FrameId::kResult).byte(kRefused).text(*refusal).frame();
}

std::string waitText(long long seconds) { return fmt::format("发送频率过快,还需等待{}秒", seconds); }

std::string messageFrame(const Player& sender, const Clan* clan, std::uint8_t channel, std::string_view text) {
    return FrameWriter(FrameId::kMessage)
        .text(sender.id)
        .text(sender.nickname)
        .byte(channel)
        .text(text)
        .text("")
        .text(clan ? clan->id : "")
        .frame();
}

}  // namespace

Room::Room(Game& game, std::function<FineTime()> clock, SendToMany sendToMany)
    : game_(game),
      clock_(std::move(clock)),
      sendToMany_(std::move(sendToMany)),
      messages_(kPace, kBurst),
      comings_(kPace, kBurst),
      roomComings_(kRoomPace, kRoomBurst),
      noticeFrames_(kNoticeFramePace, kNoticeFrameBurst) {}

struct Room::Post {
    std::uint8_t channel;
    std::string text, target;
};

/// A frame on its way to many, a slice at a time. Those it goes to are looked up as each slice goes, so that one who
/// has left meanwhile is passed over.
struct Room::Spread {
    std::string frame;
    /// Who does not hear it: its sender, who has heard it already, or the newcomer whom it tells of.
    std::string except;
    /// Everyone present, in the order of their ids, from after the last one sent it; else those named.
    bool isToEveryone = false;
    std::vector<std::string> ids;
    /// Of those named, the next; of everyone, the last one passed.
    std::size_t next = 0;
    std::optional<std::string> last;
};

/// What the game finds for a message in its sender's turn.
struct Room::Heard {
    /// The game's refusal, if it refuses it.
    std::optional<std::string_view> refusal;
    std::string frame;
    /// Of a clan post, the members of the sender's clan, present or not.
    std::vector<std::string> clanmates;
};

void Room::receive(Peer& peer, std::string_view payload) {
    FrameReader fields(payload);
    switch (static_cast<FrameId>(fields.word())) {
        case FrameId::kLogin: return logIn(peer, fields);
        case FrameId::kSend: return post(peer, fields);
        case FrameId::kJoinClan:  // the records say who is in which clan
        default: return;
    }
}

void Room::leave(const Peer& peer) {
    const auto seat = present_.find(peer.playerId);
    if (seat == present_.end() || seat->second != &peer) return;
    present_.erase(seat);
}

void Room::logIn(Peer& peer, FrameReader& fields) {
    const std::string id = fields.text();
    if (!fields.isIntact() || !peer.playerId.empty()) return;

    const auto nickname = std::make_shared<std::optional<std::string>>();
    peer.takeTurn(
        [&game = game_, id, address = peer.address, nickname] {
            game.transact([&](Context& context) {
                const Player* player = context.world.players.find(id);
                if (player && !player->residentSeed && game.provenAddresses().contains(id, address, context.now))
                    *nickname = player->nickname;
            });
        },
        [this, &peer, id, nickname] { enter(peer, id, *nickname); });
}

void Room::enter(Peer& peer, const std::string& id, const std::optional<std::string>& nickname) {
    if (!nickname) return peer.close();
    // The game connects anew after each change of scene, perhaps before its old connection is seen to have gone.
    if (const auto earlier = present_.extract(id)) earlier.mapped()->close();
    // Logging in again costs a stranger no more than a connection: past his pace, the others are not told of each.
    // The room's pace is taken only for a notice that his own lets through, so that his logins use up none of it.
    const FineTime now = clock_();
    if (comings_.take(id, now) <= FineTime::zero() && roomComings_.take(kWholeRoom, now) <= FineTime::zero() &&
        noticeFrames_.take(kWholeRoom, now, present_.size()) <= FineTime::zero())
        spread(peer,
               {.frame = messageFrame(Player(), nullptr, kSystem, *nickname + " 进入了聊天室"),
                .except = id,
                .isToEveryone = true},
               Rest::kAfterLater);
    peer.playerId = id;
    present_[id] = &peer;
}

void Room::post(Peer& peer, FrameReader& fields) {
    Post post{fields.byte(), fields.text(), fields.text()};
    if (!fields.isIntact()) return;
    if (const std::optional<std::string> refusal = refusalOf(peer, post)) return peer.send(resultFrame(*refusal));

    const auto heard = std::make_shared<Heard>();
    const auto shared = std::make_shared<const Post>(std::move(post));
    peer.takeTurn(
        [&game = game_, senderId = peer.playerId, post = shared, heard] {
            game.transact([&](Context& context) {
                const World& world = context.world;
                const Player* sender = world.players.find(senderId);
                const Clan* clan = sender ? world.clanOf(*sender) : nullptr;
                if (!sender) {
                    heard->refusal = "没有找到这名玩家";
                } else if (post->channel == kClan && !clan) {
                    heard->refusal = "您还没有加入军团";
                } else {
                    heard->frame = messageFrame(*sender, clan, post->channel, post->text);
                    // The clan's members as the records stand now, whoever of them is present: a clan holds a few,
                    // where the room may hold thousands. In the order of their ids, as the room keeps those present.
                    if (post->channel != kClan) return;
                    for (const Player* member : world.membersOf(*clan)) heard->clanmates.push_back(member->id);
                }
            });
        },
        [this, &peer, post = shared, heard] { deliver(peer, *post, *heard); });
}

void Room::deliver(Peer& peer, const Post& post, const Heard& heard) {
    std::optional<std::string_view> refusal = heard.refusal;
    // The hearer may have gone while the game looked up the sender.
    if (!refusal && post.channel == kWhisper && !present_.contains(post.target)) refusal = "对方不在聊天室";
    if (refusal) return peer.send(resultFrame(refusal));
    // The sender hears it first, as the game shows its own message only when it comes back, and then the answer; the
    // others as their slices go.
    if (const auto sender = present_.find(peer.playerId); sender != present_.end()) sender->second->send(heard.frame);
    peer.send(resultFrame(std::nullopt));
    Spread rest{.frame = heard.frame, .except = peer.playerId, .isToEveryone = post.channel == kWorld};
    // Clan posts are heard by those of the sender's clan whom the game found, as far as they are present.
    if (post.channel == kWhisper) rest.ids = {post.target};
    if (post.channel == kClan) rest.ids = heard.clanmates;
    spread(peer, std::move(rest), Rest::kBeforeLater);
}

void Room::spread(Peer& peer, Spread spread, Rest rest) {
    if (!spreadSome(spread)) return;
    peer.spread([this, left = std::make_shared<Spread>(std::move(spread))] { return spreadSome(*left); }, rest);
}

bool Room::spreadSome(Spread& spread) {
    std::vector<Peer*> slice;
    slice.reserve(kFramesInASlice);
    bool isLeft = false;
    if (spread.isToEveryone) {
        auto hearer = spread.last ? present_.upper_bound(*spread.last) : present_.begin();
        for (; hearer != present_.end() && slice.size() < kFramesInASlice; ++hearer) {
            spread.last = hearer->first;
            if (hearer->first != spread.except) slice.push_back(hearer->second);
        }
        isLeft = hearer != present_.end();
    } else {
        for (; spread.next < spread.ids.size() && slice.size() < kFramesInASlice; ++spread.next) {
            const std::string& id = spread.ids[spread.next];
            const auto hearer = present_.find(id);
            if (hearer != present_.end() && id != spread.except) slice.push_back(hearer->second);
        }
        isLeft = spread.next < spread.ids.size();
    }
    if (sendToMany_) {
        if (!slice.empty()) sendToMany_(slice, spread.frame);
    } else {
        for (Peer* hearer : slice) hearer->send(spread.frame);
    }
    return isLeft;
}

// In the order that players have always met them in.
std::optional<std::string> Room::refusalOf(const Peer& peer, const Post& post) {
    if (peer.playerId.empty()) return "尚未进入聊天室，请重新发送";
    if (post.text.empty()) return "不能发送空消息";
    if (post.text.size() > kLongestText) return "消息太长了";
    if (!isUtf8(post.text)) return "您输入的内容有非法字符";
    if (post.channel == kClan || post.channel == kWhisper) {
        if (std::optional<std::string> wait = keepPace(peer.playerId)) return wait;
    }
    if (post.channel < kWorld || post.channel > kWhisper) return "不能在这个频道发言";
    if (post.channel == kWhisper && !present_.contains(post.target)) return "对方不在聊天室";
    // The server's clock of whole seconds, which the game follows.
    if (post.channel == kWorld)
        return keepWorldWait(peer.playerId, std::chrono::floor<std::chrono::seconds>(clock_()).count());
    return std::nullopt;
}

// Those whose wait is over are forgotten at most once a second, so that a crowd's refused posts cost little each.
std::optional<std::string> Room::keepWorldWait(const std::string& id, Seconds now) {
    if (now != lastWorldSweep_) {
        std::erase_if(worldPosts_, [&](const auto& entry) {
            return now - entry.second >= kWorldWait || now < entry.second;  // or the clock has been put back
        });
        lastWorldSweep_ = now;
    }
    const auto [last, isFirst] = worldPosts_.try_emplace(id, now);
    if (isFirst) return std::nullopt;
    if (now - last->second >= kWorldWait || now < last->second) {
        last->second = now;
        return std::nullopt;
    }
    return waitText(kWorldWait - (now - last->second));
}

std::optional<std::string> Room::keepPace(const std::string& id) {
    const FineTime early = messages_.take(id, clock_());
    // Rounded up, so that the wait never reads as over while it lasts.
    if (early <= FineTime::zero()) return std::nullopt;
    return waitText(std::chrono::ceil<std::chrono::seconds>(early).count());
}

FineTime Pace::take(const std::string& id, FineTime now, std::size_t turns) {
    const auto taken = static_cast<int>(std::min<std::size_t>(turns, burst_));
    const auto isOver = [&](FineTime due) {
        return due <= now || due > now + interval_ * burst_;  // or the clock has been put back
    };
    // Only those who have been heard from in the last few seconds are kept.
    if (now - lastSweep_ >= std::chrono::seconds(1) || now < lastSweep_) {
        std::erase_if(dues_, [&](const auto& entry) { return isOver(entry.second); });
        lastSweep_ = now;
    }
    FineTime& due = dues_[id];
    if (isOver(due)) due = now;
    const FineTime early = due - now - interval_ * (burst_ - taken);
    if (early <= FineTime::zero()) due += interval_ * taken;
    return early;
}

}  // namespace server::chat
