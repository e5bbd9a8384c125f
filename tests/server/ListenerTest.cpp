#include <netinet/in.h>
#include <netinet/tcp.h>

#include <filesystem>
#include <fstream>

#include "ServerTest.h"

namespace {

/// How many connections the kernel holds for the listener on this port of our own process until it takes them; 0 if
/// nothing of ours listens there.
unsigned queueOfListener(int port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int socket = std::stoi(entry.path().filename());
        sockaddr_in address{};
        socklen_t addressSize = sizeof address;
        tcp_info info{};
        socklen_t infoSize = sizeof info;
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &addressSize) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == port &&
            getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &infoSize) == 0 && info.tcpi_state == TCP_LISTEN) {
            // What a listening socket reports in this field.
            return info.tcpi_sacked;
        }
    }
    return 0;
}

}  // namespace

using Listener = ServerTest;

// A crowd arriving at once must find room: the kernel drops an attempt for which there is none, and the client tries
// again only after a second.
TEST_F(Listener, KeepsRoomForACrowdArrivingAtOnce) {
    const std::string address = server_.address();
    unsigned systemLimit = 0;
    std::ifstream("/proc/sys/net/core/somaxconn") >> systemLimit;
    EXPECT_GE(queueOfListener(std::stoi(address.substr(address.rfind(':') + 1))), std::min(511u, systemLimit));
}
