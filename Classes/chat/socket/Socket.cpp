/*
 * Wraps the system's socket calls around an atomic state and descriptor. `Connector` opens the
 * socket if need be, looks the host up and connects; after that the transfer calls block in the
 * kernel until they can proceed. `Shutdown` wakes them, and `Close` gives the descriptor back. The
 * two byte counts come from the kernel, so another thread can tell how far the traffic has got.
 */
#include "chat/socket/Socket.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>

#include "core/Log.h"

using namespace engine;

namespace Game {
namespace {

std::optional<in_addr> lookUp(const std::string& host) {
    // A dotted address is used as it stands, without asking the resolver.
    if (in_addr dotted; inet_pton(AF_INET, host.c_str(), &dotted) == 1) return dotted;

    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* answer = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &wanted, &answer) != 0) return std::nullopt;
    // The hints ask for AF_INET alone, which makes the cast valid. The address is copied out
    // before the list is freed.
    const in_addr first = reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr;
    freeaddrinfo(answer);
    return first;
}

/// The state of struct tcp_info in which neither side has ended the connection.
constexpr uint8_t kEstablished = 1;

/// A signal that interrupts a transfer is no reason to drop the connection.
template <class Transfer>
int uninterrupted(Transfer transfer) {
    ssize_t count = transfer();
    while (count < 0 && errno == EINTR) count = transfer();
    // The count cannot exceed the length passed in, which is an int, so nothing is lost here.
    return static_cast<int>(count);
}

}  // namespace

Socket::Socket() { std::signal(SIGPIPE, SIG_IGN); }

bool Socket::Open() {
    if (state_ != State::Closed) return true;

    descriptor_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor_ < 0) return failToOpen("1:sock_fd", descriptor_);

    // All zero means that lingering is off: closing returns at once, and the system still tries to
    // send what is queued.
    const linger noLingering{};
    if (const int result = setsockopt(descriptor_, SOL_SOCKET, SO_LINGER, &noLingering, sizeof noLingering))
        return failToOpen("3:ret_val", result);

    // Address and port are zero, so the system chooses the local interface and a free port.
    const sockaddr_in anywhere{.sin_family = AF_INET};
    if (const int result = bind(descriptor_, reinterpret_cast<const sockaddr*>(&anywhere), sizeof anywhere))
        return failToOpen("5:ret_val", result);

    state_ = State::Open;
    return true;
}

bool Socket::failToOpen(const char* step, int result) {
    logDebug("socket {}={}", step, result);
    // This also works when no descriptor was had, since `Close` skips -1.
    Close();
    return false;
}

bool Socket::Connector(const std::string& host, int port) {
    if (!Open()) {
        logDebug("socket open fail");
        return false;
    }
    const std::optional<in_addr> address = lookUp(host);
    if (!address) return false;

    // The port goes in network byte order: 8080 is 0x1F90 and is stored as the bytes 1F 90.
    const sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = *address};
    if (connect(descriptor_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) return false;
    state_ = State::Connected;
    return true;
}

int Socket::SendData(const uint8_t* bytes, int length) {
    return uninterrupted([&] { return send(descriptor_, bytes, length, 0); });
}

int Socket::RecvData(uint8_t* bytes, int size) {
    return uninterrupted([&] { return recv(descriptor_, bytes, size, 0); });
}

int Socket::unacknowledgedBytes() const {
    int count = 0;
    // The kernel counts what is still in the send queue: of 1000 bytes sent with 400 acknowledged,
    // 600 remain.
    return state_ == State::Connected && ioctl(descriptor_, SIOCOUTQ, &count) == 0 ? count : 0;
}

std::optional<uint64_t> Socket::deliveredBytes() const {
    tcp_info info{};
    socklen_t size = sizeof info;
    // Once the peer has ended its side, the state is no longer established, so the caller gets
    // nothing even if unread bytes remain.
    if (state_ != State::Connected || getsockopt(descriptor_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        info.tcpi_state != kEstablished)
        return std::nullopt;
    return info.tcpi_bytes_received;
}

void Socket::Shutdown() {
    if (state_ != State::Closed) shutdown(descriptor_, SHUT_RDWR);
}

void Socket::Close() {
    state_ = State::Closed;
    // The exchange lets just one of several callers see the descriptor. A second close could hit a
    // number that the system has given out again.
    if (const int descriptor = descriptor_.exchange(-1); descriptor != -1) close(descriptor);
}

}  // namespace Game
