#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/post.hpp>
#include <memory>
#include <utility>

namespace server {

/// A connection as what tells it holds it, without keeping it: by a weak pointer, or by one shared with its maker, who
/// sets it once the connection has been made.
template <class Connection>
std::shared_ptr<Connection> lockConnection(const std::weak_ptr<Connection>& connection) {
    return connection.lock();
}
template <class Connection>
std::shared_ptr<Connection> lockConnection(const std::shared_ptr<std::weak_ptr<Connection>>& made) {
    return made->lock();
}

/// What tells a connection what it has given up for another's room, on any thread, as connections/GivingWay.h asks: it
/// only posts to the connection's own executor, its strand or its loop, where `member` is called with what it is told,
/// if the connection is still there by then.
template <class Handle, class Connection, class... Told>
auto toldOnItsExecutor(Handle connection, boost::asio::any_io_executor executor, void (Connection::*member)(Told...)) {
    return [connection = std::move(connection), executor = std::move(executor), member](Told... told) {
        boost::asio::post(executor, [connection, member, told...] {
            if (const auto self = lockConnection(connection)) ((*self).*member)(told...);
        });
    };
}

}  // namespace server
