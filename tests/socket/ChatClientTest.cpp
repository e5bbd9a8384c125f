/*
 * Drives the chat client over real loopback connections, with a Wire playing the server, and
 * compares the exact bytes sent and the messages shown. Received bytes pass through SocketManager
 * to SocketHelper, where each successful decodeFrame() takes one frame and may call the listener,
 * here the fixture itself, which collects the messages in heard. A frame is a two-byte length that
 * counts itself, a two-byte code and the fields, numbers having their high byte first. As the
 * socket work goes on beside the test, most checks poll through eventually() or use the manager's
 * own waits.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <utility>

#include "chat/SocketHelper.h"
#include "chat/socket/SocketManager.h"
#include "support/Wire.h"

using namespace std::string_literals;
using namespace testing;
using namespace Socket;

namespace {

// Octal escapes throughout: \144 is 100, \377\232 is -102 and \377\233 is -101.
const std::string kLogin = "\0\25\0\144\0\0017\0\3ann\0\0\0\5store"s;
// The length \25 is 21: 2 for itself, 2 for the code, 3 for "8", 4 for "bo", 1 for the byte 3, 4
// for "yo", 2 for the empty text and 3 for "x". The 1 before the 8 is written \001, because an
// octal escape takes up to three digits and would swallow the 8.
const std::string kWhisper = "\0\25\377\232\0\0018\0\2bo\3\0\2yo\0\0\0\1x"s;
const std::string kRefusal = "\0\11\377\233\0\0\2no"s;
const RecvChatContents kWhispered{"8", "bo", 3, "yo", "", "x"}, kRefused{.content = "no", .isError = true};

// The condition is tried before the first sleep, so one that already holds costs no wait. It may
// be called many times, and one that takes something, as decodeFrame() does, must stop the loop by
// returning true.
bool eventually(const std::function<bool()>& condition) {
    for (int waited = 0; waited < 10000; ++waited, Thread::Sleep(1)) {
        if (condition()) return true;
    }
    return false;
}

SocketManager& manager() { return *SocketManager::getInstance(); }

// The walk's own descriptor is counted as well, so only the difference between two counts has a
// meaning.
long openDescriptors() { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); }

class ChatClient : public Test, public SocketMsglistenler {
protected:
    // Members are initialised before this body runs, so client is already bound to this test's
    // instance.
    ChatClient() { client.setListener(this); }
    // Runs before the members are destroyed, so heard still exists while the singletons go.
    ~ChatClient() override { destroySingletons(); }

    void sendMsgToUi(RecvChatContents received) override { heard.push_back(received); }

    void connectTo(int port, const char* host = "127.0.0.1") {
        client.connect(host, port, {"7", "ann", "none", "store"});
    }
    // Reading the login here leaves the peer at the start of the next frame. The caller must keep
    // the returned Wire, since its destructor hangs up.
    Wire logIn() {
        connectTo(server.port());
        Wire peer = server.accept();
        EXPECT_EQ(peer.read(kLogin.size()), kLogin);
        return peer;
    }
    // A failed assertion leaves only this helper; the test itself goes on to its next statement.
    void decodeFrames(int count) {
        while (count-- > 0) ASSERT_TRUE(eventually([this] { return client.decodeFrame(); }));
    }
    bool disconnects() {
        return eventually([this] { return !client.isConnected(); });
    }

    Wire server = Wire::listening();
    SocketHelper& client = *SocketHelper::getInstance();
    std::vector<RecvChatContents> heard;
};

TEST_F(ChatClient, WritesItsFramesByteForByte) {
    Wire peer = logIn();
    EXPECT_TRUE(client.isConnected());
    client.sendMsgData(1, "hi");
    // The text ends at its zero byte, so "cut" is not sent: 2 + 2 + 1 + (2 + 3) + (2 + 1) = 13
    // bytes, the character taking three in UTF-8.
    client.sendMsgData(3, "好\0cut"s, "8");
    client.sendMsgData(3, std::string(40000, 'x'), std::string(40000, 'x'));  // fits no frame
    client.joinLegion(SocketHelper::kLeaveLegion, "12");

    EXPECT_EQ(peer.read(19), "\0\23\0\145\1\0\2hi\0\10targetId"s);
    EXPECT_EQ(peer.read(13), "\0\15\0\145\3\0\3好\0\0018"s);
    // Arriving right behind the second frame, this also shows that nothing of the 80000 bytes was
    // sent, which a length of at most 65535 could not describe.
    EXPECT_EQ(peer.read(9), "\0\11\0\147\2\0\00212"s);
}

TEST_F(ChatClient, ReadsFramesHoweverTheyAreSplitOrJoined) {
    Wire peer = logIn();
    for (const char byte : kWhisper) {
        EXPECT_FALSE(client.decodeFrame());
        peer.write({byte});
        Thread::Sleep(1);
    }
    // The greatest length that two bytes hold: 4 + 65531 = 65535. Its code 7 shows nothing, so
    // four frames are decoded below but three are heard.
    const std::string longest = "\377\377\0\7"s + std::string(65531, 'x');
    peer.write(kRefusal + longest + kWhisper);

    decodeFrames(4);
    EXPECT_THAT(heard, ElementsAre(kWhispered, kRefused, kWhispered));
}

TEST_F(ChatClient, ShowsNothingOfFramesThatAreDamagedOrSayNothing) {
    // Each length is right for its frame and only the content is at fault. In the fifth, \377\376
    // is -2 as a signed number and 65534 as an unsigned one, neither of which fits the two bytes
    // left.
    const std::string frames[] = {
        "\0\5\377\233\1"s,                     // sent
        "\0\5\377\233\2"s,                     // an unknown result
        "\0\4\377\233"s,                       // no result
        "\0\11\377\233\0\0\3no"s,              // a text that runs past the end
        "\0\11\377\233\0\377\376no"s,          // a negative count
        "\0\17\377\232\0\0\0\0\1\0\2yo\0\0"s,  // a field short
    };
    Wire peer = logIn();
    for (const std::string& frame : frames) peer.write(frame);
    peer.write(kRefusal);

    // Frames that show nothing still count as decoded. The refusal at the end proves that the
    // reader finds the next frame after each of them.
    decodeFrames(std::size(frames) + 1);
    EXPECT_THAT(heard, ElementsAre(kRefused));
}

TEST_F(ChatClient, KnowsWhenTheConnectionIsLostAndStartsAfresh) {
    // The third loss is a frame whose length of 3 is less than the 4 bytes of length and code, on
    // which the client itself must give up the connection. The fourth breaks off a frame after 9
    // of its 21 bytes.
    const std::function<void(Wire&)> losses[] = {
        [](Wire& peer) { peer.hangUp(); },         [](Wire& peer) { peer.vanish(); },
        [](Wire& peer) { peer.write("\0\3\0"s); }, [](Wire& peer) { peer.write(kWhisper.substr(0, 9)), peer.hangUp(); },
        [](Wire&) { manager().stop(); },
    };
    for (const auto& lose : losses) {
        Wire peer = logIn();
        peer.write(kRefusal);
        decodeFrames(1);
        lose(peer);
        ASSERT_TRUE(disconnects());
        // Were this kept and sent ahead of the next login, the comparison in logIn() would fail.
        client.sendMsgData(1, "dropped");
    }
    EXPECT_THAT(heard, AllOf(SizeIs(std::size(losses)), Each(kRefused)));
}

// A host on a virtual clock relies on this to let no frame of time pass while a frame is on its way.
TEST_F(ChatClient, AHostCanWaitUntilNothingIsOnItsWay) {
    Wire peer = logIn();
    EXPECT_TRUE(manager().waitUntilDelivered());
    // The first call has the login to report; with nothing sent since, the second answers false.
    EXPECT_FALSE(manager().waitUntilDelivered());
    for (int round = 0; round < 20; ++round) {
        client.sendMsgData(1, "hi");
        ASSERT_TRUE(manager().waitUntilDelivered());
        ASSERT_EQ(peer.unread(), 19);
        peer.read(19);

        peer.write(kWhisper + kRefusal);
        ASSERT_TRUE(peer.isDelivered());
        // With the bytes in this side's kernel, this wait covers the rest of the way, so both
        // frames must decode at the first try, without polling.
        manager().waitUntilTaken();
        ASSERT_TRUE(client.decodeFrame());
        ASSERT_TRUE(client.decodeFrame());
    }
    EXPECT_THAT(heard, SizeIs(40));

    peer.write(kWhisper);
    peer.hangUp();
    manager().waitUntilTaken();
    EXPECT_FALSE(client.isConnected());
    // A frame that arrived before the hang-up can still be decoded after the connection is gone.
    EXPECT_TRUE(client.decodeFrame());
    EXPECT_TRUE(manager().waitUntilDelivered());
}

TEST_F(ChatClient, StoppingForgetsTheListener) {
    Wire first = logIn();
    client.stop();
    EXPECT_TRUE(first.ends());

    Wire second = logIn();
    // The listener was set once, in the fixture's constructor, and stop() dropped it: the frame is
    // decoded, yet nobody hears it.
    second.write(kWhisper);
    decodeFrames(1);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(ChatClient, AnAttemptThatHangsHoldsUpNothing) {
    // With its queue full, a port lets further attempts wait.
    Wire full = Wire::listening(0);
    const Wire queued = Wire::to(full.port());
    connectTo(full.port());
    Thread::Sleep(50);
    EXPECT_FALSE(client.isConnected());
    client.stop();

    Wire peer = logIn();
    // Ends whatever is left of the abandoned attempt, which must not disturb the newer connection.
    full.hangUp();
    Thread::Sleep(50);
    EXPECT_TRUE(client.isConnected());
}

TEST_F(ChatClient, ConnectsAndStopsInQuickSuccessionWithoutLeaking) {
    const long descriptors = openDescriptors();
    Wire ignoring = Wire::listening();
    for (int round = 0; round < 200; ++round) {
        connectTo(ignoring.port(), round % 2 ? "localhost" : "127.0.0.1");
        // 67 of the 200 rounds let the attempt finish; the others may stop it at any point on its
        // way.
        if (round % 3 == 0) manager().waitForAttempt();
        client.sendMsgData(1, "hi");
        client.stop();
    }
    ignoring.hangUp();
    manager().reset();
    // The count was taken before ignoring was opened, so that port has to be closed before the two
    // are compared.
    EXPECT_TRUE(eventually([&] { return openDescriptors() <= descriptors; }));

    Wire peer = logIn();
    client.sendMsgData(1, "hi");
    EXPECT_EQ(peer.read(19).size(), 19u);
}

TEST(SocketManager, ReportsEachEventInOrder) {
    // The callback captures nothing and can reach only static variables. It also stays set when
    // the test returns, so what it writes to must live on.
    static std::mutex mutex;
    static std::vector<int> events;
    manager().setEventCallback([](SOCKET_EVENT event, void*) {
        const std::lock_guard lock(mutex);
        events.push_back(event);
    });
    const auto taken = [](size_t count) {
        std::vector<int> all;
        eventually([&] {
            const std::lock_guard lock(mutex);
            // Takes over whatever has gathered, even beyond count, so a surplus event that is
            // already there fails the comparison.
            for (const int event : std::exchange(events, {})) all.push_back(event);
            return all.size() >= count;
        });
        return all;
    };

    Wire server = Wire::listening();
    const int port = server.port();
    manager().connectSocket("127.0.0.1", port);
    // A second call for the same address adds no events of its own.
    manager().connectSocket("127.0.0.1", port);
    EXPECT_THAT(taken(2), ElementsAre(SOCKET_EVENT_CONNECTING, SOCKET_EVENT_CONNECTED));

    manager().start();
    server.accept().hangUp();
    EXPECT_THAT(taken(2), ElementsAre(SOCKET_EVENT_CLOSED, SOCKET_EVENT_CLOSED));

    manager().sendData(newBuffer());
    EXPECT_THAT(taken(1), ElementsAre(SOCKET_EVENT_ERROR));

    server.hangUp();
    manager().connectSocket("127.0.0.1", port);
    EXPECT_THAT(taken(2), ElementsAre(SOCKET_EVENT_CONNECTING, SOCKET_EVENT_ERROR));
    manager().stop();
    EXPECT_THAT(taken(1), ElementsAre(SOCKET_EVENT_CLOSED));
}

}  // namespace
