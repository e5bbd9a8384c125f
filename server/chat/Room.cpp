#include "chat/Room.h"

#include <fmt/core.h>

#include "chat/Frames.h"
#include "core/Game.h"
#include "core/Parameters.h"
#include "core/Refusal.h"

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

/// The clan is the sender's as every request sees it: none if his is set aside.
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

struct Room::Post {
    std::uint8_t channel;
    std::string text, target;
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
    if (seat != present_.end() && seat->second == &peer) present_.erase(seat);
}

void Room::logIn(Peer& peer, FrameReader& fields) {
    const std::string id = fields.text();
    if (!fields.isIntact() || !peer.playerId.empty()) return;

    game_.transact([&](Context& context) {
        const Player* player = context.world.players.find(id);
        const bool isPlaying =
            player && !player->residentSeed && game_.provenAddresses().contains(id, peer.address, context.now);
        if (!isPlaying) return peer.close();

        // The game connects anew after each change of scene, perhaps before its old connection is seen to have gone.
        if (const auto earlier = present_.extract(id)) earlier.mapped()->close();
        // Logging in again costs a stranger no more than a connection: past his pace, the others are not told of each.
        if (comings_.take(id, clock_()) <= FineTime::zero()) announce(player->nickname + " 进入了聊天室");
        peer.playerId = id;
        present_[id] = &peer;
    });
}

void Room::post(Peer& peer, FrameReader& fields) {
    const Post post{fields.byte(), fields.text(), fields.text()};
    if (!fields.isIntact()) return;

    try {
        require(!peer.playerId.empty(), "尚未进入聊天室，请重新发送");
        require(!post.text.empty(), "不能发送空消息");
        require(post.text.size() <= kLongestText, "消息太长了");
        require(isUtf8(post.text), "您输入的内容有非法字符");
        // Before the game's turn, which a flood must not hold up.
        if (post.channel == kClan || post.channel == kWhisper) keepPace(peer.playerId);
        game_.transact([&](Context& context) {
            const Player& sender = context.findPlayer(peer.playerId);
            const std::string frame = messageFrame(sender, context.world.clanOf(sender), post.channel, post.text);
            const std::vector<Peer*> hearers = hearersOf(context.world, sender, post);
            if (post.channel == kWorld) keepWorldWait(sender.id, context.now);
            for (Peer* hearer : hearers) hearer->send(frame);
        });
        peer.send(FrameWriter(FrameId::kResult).byte(kSent).frame());
    } catch (const Refusal& refusal) {
        peer.send(FrameWriter(FrameId::kResult).byte(kRefused).text(refusal.what()).frame());
    }
}

// The sender is always among them: the game shows its own message only when it comes back.
std::vector<Peer*> Room::hearersOf(const World& world, const Player& sender, const Post& post) const {
    const Clan* clan = world.clanOf(sender);
    require(post.channel >= kWorld && post.channel <= kWhisper, "不能在这个频道发言");
    require(post.channel != kClan || clan, "您还没有加入军团");
    require(post.channel != kWhisper || present_.contains(post.target), "对方不在聊天室");

    const auto hears = [&](const std::string& id) {
        if (post.channel == kWhisper) return id == sender.id || id == post.target;
        return post.channel == kWorld || world.clanOf(*world.players.find(id)) == clan;
    };
    std::vector<Peer*> hearers;
    for (const auto& [id, peer] : present_) {
        if (hears(id)) hearers.push_back(peer);
    }
    return hearers;
}

void Room::keepWorldWait(const std::string& id, Seconds now) {
    std::erase_if(worldPosts_, [&](const auto& entry) {
        return now - entry.second >= kWorldWait || now < entry.second;  // or the clock has been put back
    });
    const auto [last, isFirst] = worldPosts_.try_emplace(id, now);
    require(isFirst, fmt::format("发送频率过快,还需等待{}秒", kWorldWait - (now - last->second)));
}

void Room::keepPace(const std::string& id) {
    const FineTime early = messages_.take(id, clock_());
    // Rounded up, so that the wait never reads as over while it lasts.
    require(early <= FineTime::zero(),
            fmt::format("发送频率过快,还需等待{}秒", std::chrono::ceil<std::chrono::seconds>(early).count()));
}

FineTime Pace::take(const std::string& id, FineTime now) {
    const auto isOver = [&](FineTime due) {
        return due <= now || due > now + kPace * kBurst;  // or the clock has been put back
    };
    // Only those who have been heard from in the last few seconds are kept.
    if (now - lastSweep_ >= std::chrono::seconds(1) || now < lastSweep_) {
        std::erase_if(dues_, [&](const auto& entry) { return isOver(entry.second); });
        lastSweep_ = now;
    }
    FineTime& due = dues_[id];
    if (isOver(due)) due = now;
    const FineTime early = due - now - kPace * (kBurst - 1);
    if (early <= FineTime::zero()) due += kPace;
    return early;
}

void Room::announce(const std::string& text) const {
    const std::string frame = messageFrame(Player(), nullptr, kSystem, text);
    for (const auto& [id, peer] : present_) peer->send(frame);
}

}  // namespace server::chat
