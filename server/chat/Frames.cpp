/*
 * Takes payloads apart and builds frames from bytes, two-byte words and length-prefixed texts. A
 * read past the end marks the reader as not intact, and every later read then gives zero or empty.
 */
#include "chat/Frames.h"

namespace server::chat {
namespace {

// High byte first: 300 becomes 1, 44.
std::string wordBytes(std::uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }

}  // namespace

std::string_view FrameReader::take(std::size_t count) {
    intact_ = intact_ && count <= rest_.size();
    if (!intact_) return {};
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
}

std::uint8_t FrameReader::byte() {
    const std::string_view taken = take(1);
    return taken.empty() ? 0 : taken[0];
}

std::uint16_t FrameReader::word() {
    // Read in a statement of its own, since the operands of | have no fixed order.
    const int high = byte();
    return high << 8 | byte();
}

std::string FrameReader::text() {
    const std::uint16_t count = word();
    if (count > INT16_MAX) intact_ = false;  // the count is signed
    const std::string_view taken = take(count);
    // Cut at the first NUL, though all the counted bytes are consumed.
    return std::string(taken.substr(0, taken.find('\0')));
}

FrameWriter::FrameWriter(FrameId id) : payload_(wordBytes(static_cast<std::uint16_t>(id))) {}

FrameWriter& FrameWriter::byte(std::uint8_t value) {
    payload_ += static_cast<char>(value);
    return *this;
}

FrameWriter& FrameWriter::text(std::string_view value) {
    payload_.append(wordBytes(value.size())).append(value);
    return *this;
}

// The length includes its own bytes.
std::string FrameWriter::frame() const { return wordBytes(kLengthBytes + payload_.size()) + payload_; }

}  // namespace server::chat
