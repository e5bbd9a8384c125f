#pragma once

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <cstddef>
#include <utility>

#include "connections/ConnectionState.h"
#include "http/HeaderScanner.h"

namespace server {

// What the parts of an HTTP connection's code share: the names they use and its limits. For those parts alone.

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using State = ConnectionState;

/// What one read asks for. A connection that waits holds this much and no more.
inline constexpr std::size_t kReadChunk = 4 << 10;
/// What may wait in the buffer: a whole header, or a chunk line of a body, and one read.
inline constexpr std::size_t kLargestBuffered = kLargestHeader + kReadChunk;
/// After the last answer, how long and how much of what the peer still sends is read and dropped before the connection
/// is closed. A body that announces more than the limit is refused as soon as its header is in, and a client that sends
/// one of up to twice the limit before it reads still reads its 413.
inline constexpr std::chrono::seconds kLingering{2};
inline constexpr std::size_t kMostLingeringBytes = 2 * kLargestBody;

}  // namespace server
