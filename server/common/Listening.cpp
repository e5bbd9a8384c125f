/*
 * Opens listening sockets, keeps an event loop running past handlers that throw, and converts
 * between an address and its text in HTTP. The functions share no state. Failures come back as an
 * error code or go to the log.
 */
#include "common/Listening.h"

#include <boost/asio/ip/v6_only.hpp>

#include "common/FailureLog.h"

namespace server {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

error_code listenOn(tcp::acceptor& acceptor, const std::string& address, int port, int queue) {
    error_code error;
    tcp::resolver resolver(acceptor.get_executor());
    const auto places =
        resolver.resolve(address, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, error);
    // A lookup that succeeds with no result would skip the loop below and be returned as success.
    if (!error && places.empty()) error = asio::error::host_not_found;
    for (const auto& place : places) {
        acceptor.open(place.endpoint().protocol(), error);
        // Without it a restart would wait for the old connections to time out. SO_REUSEPORT would instead let two
        // servers share a port unnoticed.
        if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        if (!error && place.endpoint().address().is_v6()) acceptor.set_option(asio::ip::v6_only(false), error);
        if (!error) acceptor.bind(place.endpoint(), error);
        if (!error) acceptor.listen(queue, error);
        if (!error) return error;
        error_code ignored;
        // The next form's open needs a closed acceptor; the separate variable keeps the error that
        // the caller is to get.
        acceptor.close(ignored);
    }
    return error;
}

void runLoop(asio::io_context& loop, FailureLog& failures, std::string_view kind) {
    for (;;) {
        try {
            // After an exception the loop may run again without a restart.
            loop.run();
            return;
        } catch (...) {
            failures.writeCaught(kind);
        }
    }
}

std::string hostAndPort(const std::string& address, int port) {
    const bool isIpv6 = address.find(':') != std::string::npos;
    return (isIpv6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

std::string hostOf(const std::string& header) {
    // In "[::1]:80" the closing bracket is at 4, which leaves three characters, "::1".
    if (header.starts_with('[')) return header.substr(1, header.find(']') - 1);
    return header.substr(0, header.rfind(':'));
}

}  // namespace server
