#pragma once

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/FailureLog.h"
#include "http/HttpConnection.h"

namespace server {

/// Open connections from one address; for IPv6, from one /64, since one subscriber is given a whole one. More are
/// closed at once.
inline constexpr int kMostConnectionsFromOneAddress = 64;

/// Accepts connections on one port and runs them all on an event loop of two threads of its own, so that a slow or
/// silent connection costs a socket and a few KB but never a thread. Each connection keeps to a strand, and so does the
/// accepting. Only whole requests reach the handler.
class HttpListener {
public:
    /// Throws a one-line error if it cannot listen.
    HttpListener(const std::string& address, int port, const HttpDeadlines& deadlines, std::size_t memoryBudget,
                 HttpHandler handler);
    /// Waits for the answers that the handler still owes.
    ~HttpListener();

    int port() const { return port_; }

private:
    void listen(const std::string& address, int port);
    void accept();
    void onAccept(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    /// The connection's place among those of its address; empty if it must be closed at once.
    Token admit(boost::asio::ip::tcp::socket& socket, const ClientKey& client);
    void warnOfDescriptors();
    /// Now and then gives the system back what the connections have freed, as the budget counts it, and has the failure
    /// logs tell what they left out.
    void returnMemory();

    const HttpDeadlines deadlines_;
    const HttpHandler handler_;
    /// Set on the event loop as the listener goes, after which no request reaches the handler.
    std::atomic<bool> stopping_ = false;
    PendingAnswers pending_;
    MemoryBudget budget_;

    std::mutex countsLock_;
    std::map<std::string, int> fromAddress_;
    /// The open-file limit; connections that would come near it are closed at once.
    int descriptorLimit_ = 0;
    FailureLog descriptorWarnings_{std::chrono::minutes(1)};
    FailureLog failedConnections_;

    boost::asio::io_context loop_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    boost::asio::strand<boost::asio::io_context::executor_type> accepting_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer pause_;
    boost::asio::steady_timer returning_;
    int port_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace server
