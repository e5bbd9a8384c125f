/*
 * Takes one connection at a time from the attempt to its end. `connectSocket` queues an attempt
 * for a detached thread, `run` reports the outcome, and `start` hands the connection to the send
 * and receive threads. `connection_` tells which one is current, and results or reports about
 * another are dropped. Events are raised with the mutex held; it is recursive, so a callback can
 * call back in. This mutex is taken before those of the transfer threads, never after.
 */
#include "chat/socket/SocketManager.h"

#include <thread>
#include <utility>

#include "core/Log.h"
#include "core/Object.h"

using namespace engine;

namespace Socket {
namespace {

/// How often a host that waits for the connection's threads looks again.
constexpr std::chrono::microseconds kLookInterval{100};

// It polls because the conditions depend on kernel counts, whose changes notify no condition
// variable.
template <class Condition>
void awaitCondition(Condition condition) {
    while (!condition()) std::this_thread::sleep_for(kLookInterval);
}

}  // namespace

SocketManager* SocketManager::getInstance() { return &immortal<SocketManager>(); }

void SocketManager::setEventCallback(EventCallback callback) {
    const std::lock_guard lock(mutex_);
    eventCallback_ = callback;
}

void SocketManager::connectSocket(const std::string& host, int port) {
    const std::lock_guard lock(mutex_);
    // A failed attempt leaves `connection_` set too, so a new one needs a `stop` first.
    if (connection_) return;
    if (!Thread::start()) return eventFunc(SOCKET_EVENT_ERROR);
    connection_ = std::make_shared<Game::Socket>();
    connecting_ = true;
    // The new thread may be running already, but `takeAttempt` needs the lock held here, so it
    // finds the entry in place.
    attempts_.push_back({connection_, host, port});
    eventFunc(SOCKET_EVENT_CONNECTING);
}

void SocketManager::run() {
    const auto [connection, host, port] = takeAttempt();
    // Looking up and connecting can block for long, so this runs without the lock and `stop` can
    // get in meanwhile.
    const bool succeeded = connection->Connector(host, port);

    const std::lock_guard lock(mutex_);
    // The attempt was stopped while it ran, and perhaps replaced. The shared state then belongs to
    // others and is left alone.
    if (connection != connection_) return logDebug("socket连接线程已关闭！");
    eventFunc(succeeded ? SOCKET_EVENT_CONNECTED : SOCKET_EVENT_ERROR);
    logDebug("socket连接线程已开启！{}", succeeded ? "连接成功" : "连接失败");
    Thread::stop();
    connecting_ = false;
    attemptEnded_.notify_all();
}

SocketManager::Attempt SocketManager::takeAttempt() {
    const std::lock_guard lock(mutex_);
    Attempt attempt = std::move(attempts_.front());
    attempts_.pop_front();
    return attempt;
}

void SocketManager::waitForAttempt() {
    std::unique_lock lock(mutex_);
    attemptEnded_.wait(lock, [this] { return !connecting_; });
}

bool SocketManager::waitUntilDelivered() {
    // The news is taken first, and under the lock that covers a frame and its news: what it tells of is in the list.
    const bool hadNews = [this] {
        const std::lock_guard lock(mutex_);
        return std::exchange(hasNews_, false);
    }();
    awaitCondition([this] { return sendThread_.hasDelivered(); });
    return hadNews;
}

void SocketManager::waitUntilTaken() {
    awaitCondition([this] { return reciveThread_.hasTakenAll(); });
}

void SocketManager::start() {
    const std::lock_guard lock(mutex_);
    // `Start` returns true for a thread that is already active, so a repeated call changes
    // nothing.
    if (connection_ && !(sendThread_.Start(connection_) && reciveThread_.Start(connection_)))
        eventFunc(SOCKET_EVENT_ERROR);
}

void SocketManager::stop() {
    const std::lock_guard lock(mutex_);
    // Moving the pointer out leaves `connection_` null before the event is raised, so a `stop`
    // from within the callback returns at once.
    const Connection ending = std::move(connection_);
    if (!ending) return;
    hasNews_ = true;
    eventFunc(SOCKET_EVENT_CLOSED);
    sendThread_.Stop();
    reciveThread_.Stop();
    // Wakes threads blocked in connecting, sending or receiving. The descriptor closes when the
    // last of them drops its share.
    ending->Shutdown();
    Thread::stop();
    connecting_ = false;
    attemptEnded_.notify_all();
}

void SocketManager::reset() {
    stop();
    // Cleared after the stop, since the receive thread adds frames only for an active connection
    // and so cannot refill the list.
    sendThread_.discardFrames();
    reciveThread_.discardFrames();
}

void SocketManager::sendData(const Buffer& payload) {
    const std::lock_guard lock(mutex_);
    if (!connection_) return eventFunc(SOCKET_EVENT_ERROR);
    sendThread_.Send(payload);
    hasNews_ = true;
}

void SocketManager::onSendFailed(const Connection& connection) {
    const std::lock_guard lock(mutex_);
    if (connection != connection_) return;
    // Only sending stops. `connection_` stays set, and the receive thread goes on until it meets
    // the end itself.
    sendThread_.Stop();
    eventFunc(SOCKET_EVENT_ERROR);
}

void SocketManager::onPeerGone(const Connection& connection) {
    const std::lock_guard lock(mutex_);
    if (connection != connection_) return;
    eventFunc(SOCKET_EVENT_CLOSED);
    stop();
}

void SocketManager::eventFunc(SOCKET_EVENT event) {
    if (eventCallback_) eventCallback_(event, nullptr);
}

}  // namespace Socket
