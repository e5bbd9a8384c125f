#include "chat/ChatFront.h"

#include <fmt/core.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <thread>
#include <utility>

#include "chat/Frames.h"
#include "chat/Room.h"

namespace server {
namespace {

using asio::ip::tcp;

/// A peer that has left this many bytes unread is dropped.
constexpr std::size_t kLargestBacklog = 256 << 10;
constexpr std::chrono::milliseconds kPauseAfterFailure{100};

/// Reads frames into the room and writes what the room sends. Its pending reads and writes keep it alive.
class Connection final : public chat::Peer, public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, chat::Room& room) : socket_(std::move(socket)), room_(room) {
        std::error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        socket_.set_option(tcp::socket::keep_alive(true), ignored);
        std::error_code gone;
        const tcp::endpoint peer = socket_.remote_endpoint(gone);
        if (!gone) address = peer.address().to_string();
    }
    ~Connection() { room_.leave(*this); }

    void readFrame() { read(chat::kLengthBytes, &Connection::onLength); }

    void send(const std::string& frame) override {
        if (waiting_.size() > kLargestBacklog) return close();
        waiting_ += frame;
        if (writing_.empty()) writeWaiting();
    }

    void close() override {
        std::error_code ignored;
        socket_.close(ignored);
    }

private:
    void read(std::size_t count, void (Connection::*next)()) {
        received_.resize(count);
        asio::async_read(socket_, asio::buffer(received_),
                         [this, next, self = shared_from_this()](std::error_code error, std::size_t) {
                             error || !socket_.is_open() ? close() : (this->*next)();
                         });
    }

    void onLength() {
        const std::size_t length = chat::FrameReader(received_).word();
        if (length < chat::kShortestFrame) return close();  // there is no telling where the next frame begins
        read(length - chat::kLengthBytes, &Connection::onPayload);
    }

    void onPayload() {
        try {
            room_.receive(*this, received_);
        } catch (const std::exception& failure) {
            fmt::print(stderr, "vantrel-server: a chat frame failed: {}\n", failure.what());
        }
        readFrame();
    }

    void writeWaiting() {
        writing_ = std::exchange(waiting_, {});
        if (writing_.empty()) return;
        asio::async_write(socket_, asio::buffer(writing_),
                          [this, self = shared_from_this()](std::error_code error, std::size_t) {
                              error ? close() : writeWaiting();
                          });
    }

    tcp::socket socket_;
    chat::Room& room_;
    std::string received_, writing_, waiting_;
};

}  // namespace

class ChatFront::Listener {
public:
    Listener(Game& game, const std::string& address, int port)
        : room_(game), acceptor_(io_, *tcp::resolver(io_).resolve(tcp::v4(), address, std::to_string(port)).begin()) {
        accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~Listener() {
        io_.stop();
        thread_.join();
    }

    int port() const { return acceptor_.local_endpoint().port(); }

private:
    void accept() {
        acceptor_.async_accept([this](std::error_code error, tcp::socket socket) {
            if (error) return acceptLater();
            std::make_shared<Connection>(std::move(socket), room_)->readFrame();
            accept();
        });
    }

    /// With no descriptor to be had, trying again at once would spin.
    void acceptLater() {
        pause_.expires_after(kPauseAfterFailure);
        pause_.async_wait([this](std::error_code) { accept(); });
    }

    chat::Room room_;  // before io_, whose end frees the connections
    asio::io_context io_;
    tcp::acceptor acceptor_;
    asio::steady_timer pause_{io_};
    std::thread thread_;
};

ChatFront::ChatFront(Game& game, const std::string& address, int port) {
    try {
        listener_ = std::make_unique<Listener>(game, address, port);
        port_ = listener_->port();
    } catch (const std::system_error& failure) {
        throw std::runtime_error(
            fmt::format("cannot listen for chat on {}:{}: {}", address, port, failure.code().message()));
    }
}

ChatFront::~ChatFront() = default;

}  // namespace server
