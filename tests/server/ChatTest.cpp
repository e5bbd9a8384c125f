#include "server/ServerTest.h"
#include "support/Wire.h"

using namespace std::string_literals;

namespace {

enum Channel : char { kWorld = 1, kClan, kWhisper, kSystem };

std::string word(int value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }
std::string text(const std::string& value) { return word(value.size()) + value; }
std::string frame(int id, const std::string& fields) { return word(fields.size() + 4) + word(id) + fields; }

std::string login(const std::string& id) { return frame(100, text(id) + text("假名") + text("1") + text("")); }
std::string say(char channel, const std::string& words, const std::string& target = "targetId") {
    return frame(101, channel + text(words) + text(target));
}
std::string fromAnn(char channel, const std::string& words) {
    return frame(-102, text("31") + text("ann") + channel + text(words) + text("") + text("1"));
}
const std::string kSent = frame(-101, "\1");

std::string nextFrame(Wire& wire) {
    const std::string length = wire.read(2);
    if (length.size() < 2) return "";
    return length + wire.read(static_cast<unsigned char>(length[0]) * 256 + static_cast<unsigned char>(length[1]) - 2);
}

bool isRefusal(const std::string& frame) { return frame.size() > 7 && frame.substr(2, 3) == "\377\233\0"s; }

/// Ann and Bo share a clan; Cy has none, though every login claims it.
class Chat : public ServerTest {
protected:
    Chat() {
        given("starter", R"({"clans": [{"id": "1", "name": "铁军"}], "others": [
            {"id": "31", "nickname": "ann", "clan": {"clanId": "1", "role": 0}},
            {"id": "32", "nickname": "bo", "clan": {"clanId": "1", "role": 2}},
            {"id": "33", "nickname": "cy"}]})");
    }

    Wire connect() { return Wire::to(fetch(server_.address(), "/login_status/", "").body["chat"]["host_port"]); }

    /// The refusal shows that the login has been dealt with.
    Wire enter(const std::string& id) {
        Wire wire = connect();
        wire.write(login(id) + say(kWorld, ""));
        EXPECT_TRUE(isRefusal(nextFrame(wire)));
        return wire;
    }
};

TEST_F(Chat, EachChannelReachesOnlyThoseItIsMeantFor) {
    Wire cy = enter("33"), bo = enter("32"), ann = enter("31");
    const auto arrival = [](const std::string& name) {
        return frame(-102, text("") + text("") + "\4" + text(name + " 进入了聊天室") + text("") + text(""));
    };
    EXPECT_EQ(nextFrame(cy), arrival("bo"));
    EXPECT_EQ(nextFrame(cy), arrival("ann"));
    EXPECT_EQ(nextFrame(bo), arrival("ann"));

    cy.write(frame(103, "\1" + text("1")) + say(kClan, "let me in"));
    EXPECT_TRUE(isRefusal(nextFrame(cy)));

    ann.write(say(kClan, "ours") + say(kWhisper, "yours", "33") + say(kWorld, "all"));
    for (const auto& heard : {fromAnn(kClan, "ours"), fromAnn(kWhisper, "yours"), fromAnn(kWorld, "all")}) {
        EXPECT_EQ(nextFrame(ann), heard);
        EXPECT_EQ(nextFrame(ann), kSent);
    }
    EXPECT_EQ(nextFrame(bo), fromAnn(kClan, "ours"));
    EXPECT_EQ(nextFrame(bo), fromAnn(kWorld, "all"));
    EXPECT_EQ(nextFrame(cy), fromAnn(kWhisper, "yours"));
    EXPECT_EQ(nextFrame(cy), fromAnn(kWorld, "all"));
}

TEST_F(Chat, RefusesWhatItCannotDeliverAndStaysOpen) {
    Wire ann = connect();
    ann.write(frame(103, "\2" + text("1")) + say(kWorld, "too early") + login("31"));
    EXPECT_TRUE(isRefusal(nextFrame(ann)));

    for (const std::string& message : {say(kWhisper, "hi", ""), say(kWhisper, "hi", "32"), say(kSystem, "hi"),
                                       say(0, "hi"), say(kWorld, std::string(32767, 'x'))}) {
        ann.write(message);
        EXPECT_TRUE(isRefusal(nextFrame(ann)));
    }
    const std::string ignored = frame(7, std::string(65531, 'x')) + frame(101, "") + frame(101, "\1\377\376hi") +
                                frame(101, "\1" + word(9) + "hi") + login("32");
    ann.write(ignored);
    for (const char byte : say(kWorld, "still here")) ann.write({byte});
    EXPECT_EQ(nextFrame(ann), fromAnn(kWorld, "still here"));
}

TEST_F(Chat, DropsConnectionsThatAreUnknownGarbledOrReplaced) {
    for (const std::string& opening : {login("nobody"), login("10001"), word(0), word(3) + "x"}) {
        Wire stranger = connect();
        stranger.write(opening);
        EXPECT_TRUE(stranger.ends());
    }
    Wire bo = enter("32");
    bo.write(say(kWorld, "cut off").substr(0, 7));
    bo.vanish();

    Wire earlier = enter("31"), ann = enter("31");
    EXPECT_TRUE(earlier.ends());
    ann.write(say(kWorld, "hi"));
    EXPECT_EQ(nextFrame(ann), fromAnn(kWorld, "hi"));
    EXPECT_EQ(nextFrame(ann), kSent);

    server_.stop();
    EXPECT_TRUE(ann.ends());
}

}  // namespace
