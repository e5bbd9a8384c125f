#include "http/HttpConnection.h"
#include "http/HttpConnectionParts.h"

namespace server {
namespace {

/// What the parser keeps for each field of a header besides its text: the links that order the fields and the
/// allocator's own header, 55 and 8 bytes.
constexpr std::size_t kFieldCost = 64;

/// What the parser keeps of a header, field by field as their lines arrive: the target, and each field in a block of
/// its own with its name, its value and their separators.
std::size_t heldByHeader(const HttpRequest& request) {
    std::size_t bytes = kFieldCost + request.method_string().size() + request.target().size();
    for (const auto& field : request) bytes += kFieldCost + field.name_string().size() + field.value().size() + 4;
    return bytes;
}

}  // namespace

bool HttpConnection::holdHeader() {
    headerRoom_ = heldByHeader(parser_->get());
    if (budget_.holdRequest(*held_, headerRoom_ + bodyRoom_)) return true;
    refuse(http::status::service_unavailable);
    return false;
}

bool HttpConnection::reserve(std::size_t bytes) { return bytes <= buffer_.capacity() || refit(bytes); }

// The buffer grows to what it must hold and no more, so that the budget counts what it takes: the library's own growth
// would double it.
bool HttpConnection::refit(std::size_t bytes) {
    if (!held_ || !budget_.holdBuffers(*held_, bytes)) return false;
    boost::beast::flat_buffer fitted;
    fitted.reserve(bytes);
    fitted.commit(asio::buffer_copy(fitted.prepare(buffer_.size()), buffer_.data()));
    buffer_ = std::move(fitted);
    return true;
}

// A body of a declared length takes its room at once, so that a crowd of such headers is refused while it is still
// cheap to refuse; a chunked one takes room as its string grows for the next read, as its chunks come.
bool HttpConnection::makeRoomForBody() {
    const std::string& body = parser_->get().body();
    const boost::optional<std::uint64_t> declared = parser_->content_length();
    const std::size_t needed =
        declared ? *declared
                 : std::max(body.capacity(), ArrivingBody::grownTo(body.capacity(), body.size() + kReadChunk, {}));
    if (needed <= bodyRoom_) return true;
    if (!budget_.holdRequest(*held_, headerRoom_ + needed)) {
        refuse(http::status::service_unavailable);
        return false;
    }
    bodyRoom_ = needed;
    return true;
}

}  // namespace server
