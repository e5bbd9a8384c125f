/*
 * Checks Game::Socket and Thread by themselves, without the chat protocol. The socket tests follow
 * its state from Closed through Open to Connected and count the process's descriptors to catch one
 * that is leaked or opened twice. The thread test holds a run open by a flag, to tell a request to
 * stop from the end of the run.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>

#include "chat/socket/Socket.h"
#include "chat/socket/Thread.h"
#include "support/Wire.h"

using State = Game::Socket::State;

namespace {

// Includes the descriptor opened for the walk itself, which cancels out when two counts are
// compared.
long openDescriptors() { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); }

/// A port on the loopback where nothing listens any more.
int deadPort() { return Wire::listening().port(); }

}  // namespace

TEST(Socket, StaysOpenAfterAFailedConnectAndClosesOnce) {
    const long before = openDescriptors();
    Game::Socket socket;
    socket.Close();
    EXPECT_EQ(socket.state(), State::Closed);

    ASSERT_TRUE(socket.Open());
    // Opening again must keep the descriptor it has, hence one more than before and not two.
    ASSERT_TRUE(socket.Open());
    EXPECT_EQ(socket.state(), State::Open);
    EXPECT_EQ(openDescriptors(), before + 1);

    // The Wire inside deadPort() is closed before the attempt starts, so it refuses the connection
    // and does not alter the count.
    EXPECT_FALSE(socket.Connector("127.0.0.1", deadPort()));
    EXPECT_FALSE(socket.Connector("", deadPort())) << "a host that names nothing";
    EXPECT_EQ(socket.state(), State::Open);
    EXPECT_EQ(openDescriptors(), before + 1);

    socket.Close();
    socket.Close();
    EXPECT_EQ(socket.state(), State::Closed);
    EXPECT_EQ(openDescriptors(), before);
}

TEST(Socket, ConnectsByAddressOrByNameAndCarriesBytesBothWays) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        Wire server = Wire::listening();
        Game::Socket socket;
        ASSERT_TRUE(socket.Connector(host, server.port())) << host;
        EXPECT_EQ(socket.state(), State::Connected);
        Wire peer = server.accept();

        const uint8_t hello[] = {'h', 'i'};
        EXPECT_EQ(socket.SendData(hello, 2), 2);
        EXPECT_EQ(peer.read(2), "hi");
        peer.write("yo");
        uint8_t answer[8];
        // Returns the 2 bytes that have arrived and does not wait to fill all 8.
        EXPECT_EQ(socket.RecvData(answer, sizeof answer), 2);
        peer.hangUp();
        EXPECT_EQ(socket.RecvData(answer, sizeof answer), 0) << "the peer has gone";
    }
}

TEST(Thread, ClampsItsPriorityAndLeavesAStartedRunGoing) {
    struct Waiting : Thread {
        void run() override {
            runs++;
            while (!released) Sleep(1);
            ended = true;
        }
        // Atomic, because the run and the test touch these from different threads.
        std::atomic<int> runs = 0;
        std::atomic<bool> released = false, ended = false;
    };
    static Waiting thread;  // it must outlive its run
    EXPECT_EQ(thread.GetPriority(), (Thread::GetMinPriority() + Thread::GetMaxPriority()) / 2);
    thread.SetPriority(Thread::GetMaxPriority() + 5);
    EXPECT_EQ(thread.GetPriority(), Thread::GetMaxPriority());
    thread.SetPriority(Thread::GetMinPriority() - 5);
    EXPECT_EQ(thread.GetPriority(), Thread::GetMinPriority());

    Thread::Sleep(20);
    EXPECT_EQ(thread.runs, 0) << "constructing starts nothing";
    ASSERT_TRUE(thread.start());
    thread.stop();
    for (int waited = 0; thread.runs == 0 && waited < 5000; ++waited) Thread::Sleep(1);
    // Gives a second run the time to show itself before the count is checked.
    Thread::Sleep(20);
    EXPECT_EQ(thread.runs, 1);
    EXPECT_FALSE(thread.ended) << "stop ends nothing";
    thread.released = true;
    for (int waited = 0; !thread.ended && waited < 5000; ++waited) Thread::Sleep(1);
    EXPECT_TRUE(thread.ended);
}
