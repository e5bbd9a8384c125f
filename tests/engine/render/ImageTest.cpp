/*
 * Encodes one small picture as PNG and as JPEG, decodes both, and then feeds the decoder cut and
 * altered copies of the same files. A shortened file must give no picture. An altered one may
 * still give one, but then its pixel buffer must match its size.
 */
#include "render/Image.h"

#include <gtest/gtest.h>

#include <cstdio>

// The JPEG header needs FILE declared first.
#include <jpeglib.h>

using engine::Image;

namespace {

Image gradient() {
    Image image{24, 16};
    // Red runs from 0 to 383 / 2 = 191 and so stays within a byte; the other channels are
    // constant.
    for (int i = 0; i < 24 * 16; ++i) image.pixels.insert(image.pixels.end(), {uint8_t(i / 2), 90, 200, 255});
    return image;
}

std::string asJpeg(Image image) {
    jpeg_error_mgr errors;
    jpeg_compress_struct jpeg{.err = jpeg_std_error(&errors)};
    jpeg_create_compress(&jpeg);
    // libjpeg turns to a buffer of its own if this one is too small, and `file` would then miss
    // the data. 8192 bytes are ample for 24 by 16 pixels.
    std::string file(8192, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(file.data());
    unsigned long size = file.size();
    jpeg_mem_dest(&jpeg, &bytes, &size);
    jpeg.image_width = image.width;
    jpeg.image_height = image.height;
    jpeg.input_components = 4;
    jpeg.in_color_space = JCS_EXT_RGBA;
    // Derives its settings from the colour space, so that must be set before.
    jpeg_set_defaults(&jpeg);
    jpeg_start_compress(&jpeg, true);
    for (JSAMPROW row = image.pixels.data(); jpeg.next_scanline < jpeg.image_height; row += image.width * 4) {
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // jpeg_finish_compress() has set `size` to the bytes written; the rest of the buffer is
    // padding.
    return file.substr(0, size);
}

}  // namespace

TEST(Image, DecodesWholeFilesAndSurvivesDamagedOnes) {
    const Image original = gradient();
    for (const std::string& file : {original.encodePng(), asJpeg(original)}) {
        const std::optional<Image> decoded = Image::decode(file);
        // The sizes must agree before the loop below indexes both buffers. Its tolerance of 24 is
        // there for JPEG, which is lossy.
        ASSERT_TRUE(decoded && decoded->pixels.size() == original.pixels.size());
        for (size_t i = 0; i < original.pixels.size(); ++i)
            ASSERT_NEAR(decoded->pixels[i], original.pixels[i], 24) << i;

        // The last bytes only close the file.
        for (size_t at = 0; at + 16 < file.size(); ++at) {
            EXPECT_FALSE(Image::decode(file.substr(0, at))) << at;
            std::string flipped = file;
            // Inverts all eight bits of one byte, so that headers, lengths and picture data are
            // hit in turn.
            flipped[at] = static_cast<char>(~flipped[at]);
            if (auto image = Image::decode(flipped)) {
                EXPECT_EQ(std::ssize(image->pixels), image->width * image->height * 4);
            }
        }
    }
}
