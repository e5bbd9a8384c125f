/*
 * Turns PNG and JPEG bytes into an Image and back. An Image holds a 0xAARRGGBB word per pixel with
 * the colours multiplied by alpha; in little-endian memory that is B, G, R, A, the byte order both
 * libraries are told to use. PNG stores colours without that factor, so decodePng multiplies it in
 * and encodePng divides it out. JPEG has no alpha, and its colours pass without either step. The
 * scale is kept only in a PNG, as a text chunk whose form the two PNG functions must agree on.
 */
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "core/Image.h"

// After the rest: it expects FILE to be declared.
#include <jpeglib.h>

namespace pack {
namespace {

constexpr int kPngCompression = 3;  // higher levels take twice the time to save a twentieth

// Divides alpha out of each colour, rounding to nearest: 64 at alpha 128 becomes (64 * 255 + 64) /
// 128 = 128. The cap at 255 keeps a colour larger than its alpha from spilling into the next
// channel.
uint32_t straightened(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    if (alpha == 0 || alpha == 255) return alpha ? pixel : 0;
    const auto channel = [&](int shift) {
        return std::min(255u, ((pixel >> shift & 255) * 255 + alpha / 2) / alpha) << shift;
    };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

/// A clear pixel takes the colour of a visible neighbour, or filtering would darken the edges.
uint32_t straightAt(const Image& image, int x, int y) {
    if (image.at(x, y) >> 24) return straightened(image.at(x, y));
    // Whole words are compared, so the alpha in the top byte decides and colour only breaks ties.
    // With no visible neighbour the result is 0.
    uint32_t strongest = 0;
    for (int v = std::max(y - 1, 0); v <= std::min(y + 1, image.height - 1); ++v) {
        for (int u = std::max(x - 1, 0); u <= std::min(x + 1, image.width - 1); ++u)
            strongest = std::max(strongest, image.at(u, v));
    }
    return straightened(strongest) & 0xffffff;
}

// Rounds to the nearest step: 128 at alpha 128 becomes (16384 + 127) / 255 = 64, which
// straightened() takes back to 128.
uint32_t premultiplied(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    const auto channel = [&](int shift) { return ((pixel >> shift & 255) * alpha + 127) / 255 << shift; };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

Image decodePng(const std::string& bytes) {
    png_image png{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) throw std::runtime_error(png.message);
    png.format = PNG_FORMAT_BGRA;
    Image image(png.width, png.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) throw std::runtime_error(png.message);
    std::ranges::transform(image.pixels, image.pixels.begin(), premultiplied);

    constexpr char kScaleChunk[] = "tEXtscale";
    // The signature and header take 33 bytes and the chunk's length 4, so the chunk written by
    // encodePng is found at byte 37. sizeof counts the terminating zero, which also skips the zero
    // between key and value.
    if (const size_t chunk = bytes.substr(0, 64).find(kScaleChunk); chunk != bytes.npos)
        image.scale = std::atoi(&bytes[chunk + sizeof kScaleChunk]);
    return image;
}

Image decodeJpeg(const std::string& bytes) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct jpeg{.err = jpeg_std_error(&errors)};
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&jpeg, TRUE);
    // Has to come after the header is read, which sets a default, and before decompression starts.
    // The alpha byte is filled with 255, so nothing needs multiplying.
    jpeg.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&jpeg);
    // The output size is known only once decompression has started.
    Image image(jpeg.output_width, jpeg.output_height);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<JSAMPROW>(&image.at(0, y));
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_destroy_decompress(&jpeg);
    return image;
}

}  // namespace

std::string encodePng(const Image& image) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const auto append = [](png_structp png, png_bytep data, size_t size) {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
    };
    png_set_write_fn(png, &bytes, append, [](png_structp) {});
    png_set_compression_level(png, kPngCompression);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Named strings, because png_text wants pointers to writable characters.
    std::string key = "scale", scale = std::to_string(image.scale);
    const png_text chunk{.compression = PNG_TEXT_COMPRESSION_NONE, .key = key.data(), .text = scale.data()};
    if (image.scale != 1) png_set_text(png, info, &chunk, 1);
    png_write_info(png, info);
    // Swaps red and blue as rows are written, since the file itself is RGBA.
    png_set_bgr(png);

    // A row of its own, because straightAt() still needs the multiplied pixels of this row and the
    // one above.
    std::vector<uint32_t> row(image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) row[x] = straightAt(image, x, y);
        png_write_row(png, reinterpret_cast<png_bytep>(row.data()));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string encodeJpeg(const Image& image, int quality) {
    jpeg_error_mgr errors;
    jpeg_compress_struct jpeg{.err = jpeg_std_error(&errors)};
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = image.width;
    jpeg.image_height = image.height;
    jpeg.input_components = 4;
    jpeg.in_color_space = JCS_EXT_BGRA;
    // Derives its settings from in_color_space, which must therefore be set before.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(&image.pixels[size_t(y) * image.width]));
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // The library allocated the buffer with malloc. The returned string is copied from it before
    // the owner frees it.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owner(buffer, std::free);
    return {reinterpret_cast<char*>(buffer), size};
}

// Goes by the first four bytes, not by a file name. Whatever does not start like a PNG is read as
// a JPEG.
Image decodeImage(const std::string& bytes) {
    return bytes.starts_with("\x89PNG") ? decodePng(bytes) : decodeJpeg(bytes);
}

}  // namespace pack
