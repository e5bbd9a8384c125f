#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <string>
#include <string_view>

namespace server {

class FailureLog;

/// Opens, binds and listens as the address names it, on the first of its forms that can be; an IPv6 socket takes IPv4
/// peers too, so that "::" serves both. Port 0 picks a free one. Gives the error of the last form tried if none could.
boost::system::error_code listenOn(boost::asio::ip::tcp::acceptor& acceptor, const std::string& address, int port,
                                   int queue);

/// Runs the loop on this thread until it is stopped. A handler that throws leaves the loop, which goes on with the
/// others; what it threw is logged as a failure of that kind.
void runLoop(boost::asio::io_context& loop, FailureLog& failures, std::string_view kind);

/// "HOST:PORT" as a client writes it, an IPv6 address in brackets.
std::string hostAndPort(const std::string& address, int port);

/// The host of a Host header: what stands before its port, and an IPv6 address without its brackets.
std::string hostOf(const std::string& header);

}  // namespace server
