/*
 * Carries chat between the game and the socket manager. Calls that send pack a message id and
 * their fields into a buffer, while `decodeFrame` takes one received frame, turns it into a record
 * and hands that to the listener. The login and the connected flag sit in a session shared with
 * the socket's event callback, which answers a new connection by sending the stored login. So
 * `connect` has to store the login before it opens the socket.
 */
#include "chat/SocketHelper.h"

#include "chat/SocketReader.h"
#include "chat/socket/SocketManager.h"
#include "core/Log.h"
#include "data/GameTypes.h"

using namespace engine;
using Socket::Buffer;

namespace {

// Requests have positive ids and what the server sends back has negative ones, so the id must be
// written and read as a signed 16-bit number.
enum MessageId : int16_t {
    MSG_CHAT_LOGIN = 100,
    MSG_CHAT_SEND = 101,
    MSG_CHAT_JOIN_CLAN = 103,
    MSG_CHAT_SEND_RESULT = -101,
    MSG_CHAT_RECEIVE = -102,
};
enum SendResult { kRefused = 0, kSent = 1 };

/// All that the socket's threads see of the client, kept apart because they may outlive it.
class Session {
public:
    // Written by the event callback and read by `isConnected` without the mutex, hence atomic.
    std::atomic<bool> isConnected = false;

    // Returns a copy made under the lock, so the callback can go on using it while `setLogin`
    // replaces the original.
    SocketHelper::Login login() {
        const std::lock_guard lock(mutex_);
        return login_;
    }
    void setLogin(SocketHelper::Login login) {
        const std::lock_guard lock(mutex_);
        login_ = std::move(login);
    }

private:
    std::mutex mutex_;
    SocketHelper::Login login_;
};

Session& session() { return immortal<Session>(); }

Socket::SocketManager& manager() { return *Socket::SocketManager::getInstance(); }

// Works without a `SocketHelper` object: all it touches is the session, the manager and the static
// `loginChat`.
void callback_socketEvent(Socket::SOCKET_EVENT event, void*) {
    switch (event) {
        case Socket::SOCKET_EVENT_CONNECTING: break;
        case Socket::SOCKET_EVENT_CONNECTED:
            logDebug("连接成功");
            manager().start();
            session().isConnected = true;
            SocketHelper::loginChat(session().login());
            break;
        case Socket::SOCKET_EVENT_ERROR:
            logDebug("连接失败");
            session().isConnected = false;
            manager().stop();
            break;
        case Socket::SOCKET_EVENT_CLOSED: session().isConnected = false; break;
    }
}

// The type of a field picks its encoding: a `uint8_t` takes one byte, text a count and its bytes.
// A wider integer would be narrowed to a byte without an error, so it needs an overload of its
// own.
void writeField(Buffer& payload, uint8_t byte) { SocketReader::writeByte(payload, byte); }

void writeField(Buffer& payload, std::string_view text) { SocketReader::writeString(payload, text); }

// Writes the fields in the order of the arguments, which is therefore the layout of the frame.
// `sendMsgData(2, "hi", "targetId")` gives the id, a byte and two strings: 2 + 1 + 4 + 10 = 17
// bytes.
template <class... Fields>
void send(MessageId id, const Fields&... fields) {
    Buffer payload = Socket::newBuffer();
    SocketReader::writeShort(payload, id);
    (writeField(payload, fields), ...);
    manager().sendData(payload);
}

// Each read moves the stream on, so these lines must keep the order of the fields in the frame. A
// frame that is cut short is not noticed here but in `decode`.
RecvChatContents readMessage(particle::InputStream& in) {
    RecvChatContents message;
    message.senderId = SocketReader::readString(in);
    message.senderName = SocketReader::readString(in);
    message.channel = SocketReader::readByte(in);
    message.content = SocketReader::readString(in);
    message.extra = SocketReader::readString(in);
    message.clanId = SocketReader::readString(in);
    logDebug("{} {} (clan {}) on channel {}: {} {}", message.senderId, message.senderName, message.clanId,
             message.channel, message.content, message.extra);
    return message;
}

// A text follows the result only when it is `kRefused`; it becomes the content of an error record.
// Other results give nothing to show.
std::optional<RecvChatContents> readRefusal(particle::InputStream& in) {
    const uint8_t result = SocketReader::readByte(in);
    if (result == kSent) logDebug("发送成功");
    if (result != kRefused) return std::nullopt;
    return RecvChatContents{.content = SocketReader::readString(in), .isError = true};
}

/// Nothing for a frame that is damaged or has nothing to show.
std::optional<RecvChatContents> decode(const Buffer& frame) {
    particle::InputStream in(frame.GetBuffer(), frame.GetCount(), particle::Endian::Big);
    // The read also moves the stream past the length to the id, so it must stay even if the log
    // line goes.
    logDebug("接受信息长度:{}", in.ReadUnsignedShort());
    const int id = SocketReader::readShort(in);
    logDebug("message id {}", id);

    std::optional<RecvChatContents> record;
    if (id == MSG_CHAT_RECEIVE) record = readMessage(in);
    if (id == MSG_CHAT_SEND_RESULT) record = readRefusal(in);
    // Checked after all reads, since they report no failure themselves: a record filled from a
    // damaged frame is dropped here. An unknown id leaves `record` empty as well.
    return SocketReader::isIntact(in) ? record : std::nullopt;
}

}  // namespace

SocketHelper::~SocketHelper() { manager().reset(); }

void SocketHelper::connect(const std::string& host, int port, Login login) {
    if (login.clanId == kNoClan) login.clanId.clear();
    // Stored first, because the connected event may come on another thread before `connectSocket`
    // has returned.
    session().setLogin(std::move(login));
    manager().setEventCallback(callback_socketEvent);
    manager().connectSocket(host, port);
}

bool SocketHelper::isConnected() const { return session().isConnected; }

void SocketHelper::stop() {
    manager().stop();
    // The listener is not owned and may be gone later. Until another is set, `decodeFrame` still
    // takes frames but drops their records.
    listener_ = nullptr;
}

void SocketHelper::loginChat(const Login& login) {
    send(MSG_CHAT_LOGIN, login.playerId, login.nickname, login.clanId, login.channelId);
}

void SocketHelper::sendMsgData(uint8_t channel, std::string_view text, std::string_view target) {
    send(MSG_CHAT_SEND, channel, text, target);
}

// Joining and leaving share one message id; the action byte tells them apart.
void SocketHelper::joinLegion(uint8_t action, std::string_view clanId) { send(MSG_CHAT_JOIN_CLAN, action, clanId); }

// True means that a frame was taken, not that it was shown: damaged frames and mere confirmations
// count too.
bool SocketHelper::decodeFrame() {
    const std::optional<Buffer> frame = manager().getData();
    if (!frame) return false;
    if (const auto record = decode(*frame); record && listener_) listener_->sendMsgToUi(*record);
    return true;
}
