#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A picture in memory: RGBA bytes, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    /// From the bytes of a PNG or JPEG file; nothing if they are cut off or malformed.
    static std::optional<Image> decode(std::string_view file);
    /// The same without the pixels, at the cost of reading the header only.
    static std::optional<Image> decodeSize(std::string_view file);

    std::string encodePng() const;
};

}  // namespace engine
