#pragma once

// The chat's frames: a big-endian 16-bit length that counts the whole frame, a signed 16-bit id, and the fields.
// The game has a codec of its own, so that each side checks the other.

#include <cstdint>
#include <string>
#include <string_view>

namespace server::chat {

enum class FrameId : std::int16_t { kLogin = 100, kSend = 101, kJoinClan = 103, kResult = -101, kMessage = -102 };

inline constexpr std::size_t kLengthBytes = 2, kShortestFrame = 4;

/// Reads fields off the front of some bytes. Past their end it gives zeros and empty texts, and is no longer intact.
class FrameReader {
public:
    explicit FrameReader(std::string_view bytes) : rest_(bytes) {}

    std::uint8_t byte();
    std::uint16_t word();
    /// Up to its first zero byte, as the game takes it.
    std::string text();

    bool isIntact() const { return intact_; }

private:
    std::string_view take(std::size_t count);

    std::string_view rest_;
    bool intact_ = true;
};

class FrameWriter {
public:
    explicit FrameWriter(FrameId id);

    FrameWriter& byte(std::uint8_t value);
    FrameWriter& text(std::string_view value);

    /// With its length in front.
    std::string frame() const;

private:
    std::string payload_;
};

}  // namespace server::chat
