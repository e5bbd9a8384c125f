#pragma once

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/FailureLog.h"
#include "connections/HandlerMemory.h"
#include "connections/OpenFiles.h"
#include "http/HttpConnection.h"

namespace server {

/// Open connections from one address; for IPv6, from one /64, since one subscriber is given a whole one. More are
/// closed at once.
inline constexpr int kMostConnectionsFromOneAddress = 64;

/// Accepts connections on one port and runs them all on an event loop of two threads of its own, so that a slow or
/// silent connection costs a socket and a few KB but never a thread. Each connection keeps to a strand. The accepting
/// has a thread of its own, so that a crowd's reads on the loop never keep a newcomer waiting in the kernel's queue.
/// Only whole requests reach the handler.
class HttpListener {
public:
    /// Throws a one-line error if it cannot listen. The connections take their files from the port's half of
    /// `openFiles` and their memory from `budget`, both of which outlive the listener. Without a limit of the body,
    /// every request may bring kLargestBody.
    HttpListener(const std::string& address, int port, const HttpDeadlines& deadlines, MemoryBudget& budget,
                 OpenFiles& openFiles, HttpHandler handler, BodyLimit bodyLimit = {});
    /// Waits for the answers that the handler still owes.
    ~HttpListener();

    int port() const { return port_; }

private:
    void listen(const std::string& address, int port);
    void accept();
    /// Whatever failed stays so for a moment, and trying again at once would only spin; and when waiting for
    /// connections fails for want of memory, the port would accept no more. It waits in memory of its own, so that it
    /// cannot fail likewise.
    void acceptLater();
    void onAccept(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    /// Gives the connection its place and starts it, or closes it.
    void take(boost::asio::ip::tcp::socket socket);
    /// Now and then gives the system back what the connections of both ports have freed, as the budget counts it, and
    /// has the failure logs tell what they left out.
    void returnMemory();

    const HttpDeadlines deadlines_;
    const HttpHandler handler_;
    const BodyLimit bodyLimit_;
    /// Set on the event loop as the listener goes, after which no request reaches the handler.
    std::atomic<bool> stopping_ = false;
    PendingAnswers pending_;
    MemoryBudget& budget_;

    OpenFiles& openFiles_;
    FailureLog failedConnections_;

    boost::asio::io_context loop_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    boost::asio::strand<boost::asio::io_context::executor_type> returning_;
    boost::asio::steady_timer returnTimer_;
    /// The accepting's own loop, on a thread of its own.
    boost::asio::io_context accepting_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer pause_;
    HandlerMemory pauseMemory_;
    int port_ = 0;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};

}  // namespace server
