/*
 * Turns PNG or JPEG bytes into RGBA pixels and writes such pixels as PNG. Both readers pass the
 * size in the header to setSize() before they read a pixel, so the limit is checked and the buffer
 * is large enough by then. A failed read ends as an empty optional, and a failed write as an empty
 * string.
 */
#include "render/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

// The JPEG header needs FILE declared first.
#include <jpeglib.h>

namespace engine {
namespace {

constexpr unsigned kLongestSide = 8192;
constexpr int kChannels = 4;

// The limit keeps the buffer to 8192 * 8192 * 4 bytes, or 256 MiB, whatever a header claims.
bool setSize(Image& image, unsigned width, unsigned height, bool withPixels) {
    if (width > kLongestSide || height > kLongestSide) return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    if (withPixels) image.pixels.resize(size_t{width} * height * kChannels);
    return true;
}

bool readPng(std::string_view file, Image& image, bool withPixels) {
    png_image png{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return false;
    png.format = PNG_FORMAT_RGBA;
    bool good = setSize(image, png.width, png.height, withPixels) &&
                (!withPixels || png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr));
    // Frees what the library still holds when only the header was read or the size was refused;
    // after a full read it does nothing.
    png_image_free(&png);
    return good;
}

bool readJpegRows(jpeg_decompress_struct& jpeg, Image& image) {
    // Reading the header sets a default here, so this comes after it and before decompression
    // starts.
    jpeg.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = image.pixels.data() + size_t{jpeg.output_scanline} * image.width * kChannels;
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    // A file that ends early is only a warning to the library, which fills the rest with grey.
    return jpeg.err->num_warnings == 0;
}

bool readJpeg(std::string_view file, Image& image, bool withPixels) {
    std::jmp_buf failure;
    jpeg_error_mgr errors;
    jpeg_decompress_struct jpeg{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg.client_data = &failure;
    // The library's own handler would end the process, and this one must not return, so it jumps
    // back to the setjmp below.
    errors.error_exit = [](j_common_ptr self) { std::longjmp(*static_cast<std::jmp_buf*>(self->client_data), 1); };
    errors.output_message = [](j_common_ptr) {};
    if (setjmp(failure)) {
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&jpeg, true);
    bool good =
        setSize(image, jpeg.image_width, jpeg.image_height, withPixels) && (!withPixels || readJpegRows(jpeg, image));
    jpeg_destroy_decompress(&jpeg);
    return good;
}

std::optional<Image> read(std::string_view file, bool withPixels) {
    Image image;
    // Whatever lacks the PNG signature goes to the JPEG reader, which fails on anything else.
    if (!(file.starts_with("\x89PNG") ? readPng : readJpeg)(file, image, withPixels)) return std::nullopt;
    return image;
}

}  // namespace

std::optional<Image> Image::decode(std::string_view file) { return read(file, true); }

std::optional<Image> Image::decodeSize(std::string_view file) { return read(file, false); }

std::string Image::encodePng() const {
    png_image png{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<unsigned>(width),
                  .height = static_cast<unsigned>(height),
                  .format = PNG_FORMAT_RGBA,
                  .flags = PNG_IMAGE_FLAG_FAST};
    // An upper bound at first; the writer replaces it with the length used, to which the string is
    // then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string file(size, '\0');
    file.resize(png_image_write_to_memory(&png, file.data(), &size, false, pixels.data(), 0, nullptr) ? size : 0);
    return file;
}

}  // namespace engine
