/*
 * Changes whole images pixel by pixel, for outlines, halos, bevels, tints and blurs. Pixels are
 * unpacked into premultiplied floats, changed and packed again with limits that keep them valid.
 * Effects that depend on neighbouring pixels first compute separate planes from the untouched
 * image, so that changed pixels never feed back into the result. Widths, radii and drops are
 * multiplied by the image's scale to get pixels.
 */
#include "pictures/Filters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pack::filters {
namespace {

using Plane = std::vector<float>;
/// Blue, green, red and alpha, premultiplied, from 0 to 255.
using Channels = std::array<float, 4>;
constexpr int kAlpha = 3;

Channels unpack(uint32_t pixel) {
    return {float(pixel & 255), float(pixel >> 8 & 255), float(pixel >> 16 & 255), float(pixel >> 24)};
}

// A premultiplied colour may not exceed its alpha, so the colours are limited to it after alpha
// itself is limited to 255. With an alpha of 200 a blue of 230 becomes 200, which lets the filters
// overshoot freely.
uint32_t repack(const Channels& channels) {
    const float alpha = std::clamp(channels[kAlpha], 0.f, 255.f);
    uint32_t pixel = 0;
    for (int i = 0; i < 4; ++i) pixel |= uint32_t(std::clamp(channels[i], 0.f, alpha) + 0.5f) << 8 * i;
    return pixel;
}

Channels channelsOf(const Colour& colour) { return {float(colour.blue), float(colour.green), float(colour.red), 1}; }

void forEachPixel(Image& image, auto change) {
    for (size_t index = 0; index < image.pixels.size(); ++index) {
        Channels channels = unpack(image.pixels[index]);
        change(channels, index);
        image.pixels[index] = repack(channels);
    }
}

Plane planeOf(const Image& image, int channel) {
    Plane plane(image.pixels.size());
    std::ranges::transform(image.pixels, plane.begin(), [&](uint32_t pixel) { return unpack(pixel)[channel]; });
    return plane;
}

/// Averages along the rows and returns the plane transposed, so that a second call does the columns.
Plane smearRows(const Plane& plane, int width, int height, int reach) {
    Plane result(plane.size());
    for (int y = 0; y < height; ++y) {
        const float* row = &plane[size_t(y) * width];
        float sum = 0;
        // Slides a window along the row, starting early so that the sum is full when the first
        // result is due. With a reach of 2, x = 3 adds pixel 5 and drops pixel 0, leaving 1 to 5.
        // Pixels beyond the ends count as 0 while the divisor stays 5, so the blur fades out at
        // the borders.
        for (int x = -reach; x < width; ++x) {
            if (x + reach < width) sum += row[x + reach];
            if (x - reach > 0) sum -= row[x - reach - 1];
            if (x >= 0) result[size_t(x) * height + y] = sum / (2 * reach + 1);
        }
    }
    return result;
}

Plane blurred(const Image& image, int channel, double radius) {
    const int reach = std::max(1L, std::lround(radius * image.scale / 2));
    Plane plane = planeOf(image, channel);
    // Each pass smears rows and then columns, with width and height swapped for the transposed
    // plane. A second pass turns the boxy average into a smoother falloff.
    for (int pass = 0; pass < 2; ++pass)
        plane = smearRows(smearRows(plane, image.width, image.height, reach), image.height, image.width, reach);
    return plane;
}

void underlay(Image& image, const Plane& mask, int drop, const Colour& colour) {
    const size_t shift = size_t(drop) * image.width;
    const Channels paint = channelsOf(colour);
    forEachPixel(image, [&](Channels& channels, size_t index) {
        if (index < shift) return;
        const float cover = std::min(255.0, mask[index - shift] * colour.alpha) * (1 - channels[kAlpha] / 255);
        for (int i = 0; i < 4; ++i) channels[i] += paint[i] * cover;
    });
}

}  // namespace

void outline(Image& image, double width, const Colour& colour) {
    const double radius = width * image.scale;
    const int reach = std::ceil(radius);
    Plane grown(image.pixels.size());
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // Whole strength up to the radius, then a falloff over one pixel that softens the
            // edge. For a radius of 2, the offset (2, 1) is 2.24 away and weighs 0.76. Each pixel
            // keeps the strongest alpha found around it.
            const float weight = std::min(1.0, radius + 1 - std::hypot(dx, dy));
            for (int y = std::max(0, -dy); weight > 0 && y < image.height - std::max(0, dy); ++y) {
                for (int x = std::max(0, -dx); x < image.width - std::max(0, dx); ++x) {
                    float& cover = grown[size_t(y) * image.width + x];
                    cover = std::max(cover, weight * (image.at(x + dx, y + dy) >> 24));
                }
            }
        }
    }
    underlay(image, grown, 0, colour);
}

void halo(Image& image, double blur, double drop, const Colour& colour) {
    underlay(image, blurred(image, kAlpha, blur), std::lround(drop * image.scale), colour);
}

// Treats the blurred alpha as a height. Where it rises to the right and downwards the slope is
// positive and the pixel gets up to 30 percent lighter; where it falls, up to 25 percent darker.
// The first and last rows are left alone because they lack a neighbour above or below.
void bevel(Image& image, double width) {
    const Plane height = blurred(image, kAlpha, width);
    const size_t row = image.width;
    const float steepness = std::max(2.0, width * image.scale) / 255;
    forEachPixel(image, [&](Channels& channels, size_t index) {
        if (index < row || index + row >= height.size()) return;
        const float slope = (height[index + 1] - height[index - 1]) * 0.5f + height[index + row] - height[index - row];
        const float light = std::clamp(slope * steepness, -1.f, 1.f);
        for (int i = 0; i < kAlpha; ++i) channels[i] *= 1 + light * (light > 0 ? 0.3f : 0.25f);
    });
}

void multiply(Image& image, const Colour& colour) {
    const Channels factors = channelsOf(colour);
    forEachPixel(image, [&](Channels& channels, size_t) {
        // Alpha has a factor of 1 and so changes only by the colour's own alpha, which must scale
        // the premultiplied colours as well.
        for (int i = 0; i < 4; ++i) channels[i] *= factors[i] * colour.alpha;
    });
}

void grey(Image& image) {
    forEachPixel(image, [](Channels& channels, size_t) {
        // The weights add up to 1, and the share of alpha lifts black: an opaque black pixel
        // becomes about 10 instead of 0. Blue is then raised and red lowered for a cool tint.
        const float light = 0.11f * channels[0] + 0.55f * channels[1] + 0.3f * channels[2] + 0.04f * channels[kAlpha];
        channels = {light * 1.04f, light, light * 0.97f, channels[kAlpha]};
    });
}

void blur(Image& image, double radius) {
    std::array<Plane, 4> planes;
    for (int i = 0; i < 4; ++i) planes[i] = blurred(image, i, radius);
    forEachPixel(image, [&](Channels& channels, size_t index) {
        for (int i = 0; i < 4; ++i) channels[i] = planes[i][index];
    });
}

}  // namespace pack::filters
