/*
 * Builds pictures from alpha functions, takes their outlines and checks the pieces into which a
 * textured quad is cut. A cut must keep all that shows and still save area, so the tests bound it
 * from both sides. trim() returns true when the pieces, four vertices each, replace the quad, and
 * false when the quad is to be used as it is. No pieces together with true means that there is
 * nothing to draw.
 */
#include "render/Outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "render/Image.h"

using namespace engine;

namespace {

/// A picture of `size` texels square whose alpha is `alpha(x, y)`, with x and y from -1 to 1 across it.
Image pictureOf(int size, const std::function<float(float, float)>& alpha) {
    Image image{size, size, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at the middle of a texel: with 64 texels the first lies at 0.5 * 2 / 64 - 1
            // = -0.984. Values beyond 0 to 1 are clamped before the conversion, since a negative
            // float does not fit a byte.
            const float shown = alpha((x + 0.5f) * 2 / size - 1, (y + 0.5f) * 2 / size - 1);
            image.pixels.insert(image.pixels.end(), {200, 100, 50, uint8_t(std::clamp(shown, 0.f, 1.f) * 255)});
        }
    }
    return image;
}

/// A quad of `side` points, one point to a pixel, showing the texture coordinates from `least` to `most`.
std::array<Vertex, 4> quadOf(float side, float least = 0, float most = 1, Color color = kWhite) {
    // The corners go round the quad, and v falls as y rises: the corner at y = 0 gets `most`.
    return {{{{0, 0}, least, most, color},
             {{side, 0}, most, most, color},
             {{side, side}, most, least, color},
             {{0, side}, least, least, color}}};
}

// Adds up the signed area of each group of four corners by the shoelace formula. The sign is
// dropped only at the end, so pieces that run in opposite directions would cancel out.
float areaOf(const std::vector<Vertex>& pieces) {
    float area = 0;
    for (size_t i = 0; i < pieces.size(); i += 4) {
        for (int corner = 0; corner < 4; ++corner) {
            const Vec2 a = pieces[i + corner].position, b = pieces[i + (corner + 1) % 4].position;
            area += (a.x * b.y - a.y * b.x) / 2;
        }
    }
    return std::abs(area);
}

const Vec2 kPixel{1, 1};

}  // namespace

TEST(Outline, ALargeQuadIsCutToWherePicturesShowAndASmallOneIsNot) {
    // The bounds are shares of the quad's area. The diamond covers 2 * 0.95^2 / 4 = 0.45 of the
    // picture and the disc pi * 0.9^2 / 4 = 0.64, so a cut below `least` would lose something that
    // shows, and `most` limits the waste.
    const struct {
        const char* name;
        std::function<float(float, float)> alpha;
        size_t mostPieces;
        float most, least;
    } cases[] = {
        {"diamond", [](float x, float y) { return std::abs(x) + std::abs(y) < 0.95f ? 1.f : 0.f; }, 3, 0.56f, 0.45f},
        {"soft round", [](float x, float y) { return 1 - std::hypot(x, y) / 0.9f; }, 3, 0.80f, 0.64f},
    };
    for (const auto& [name, alpha, mostPieces, most, least] : cases) {
        const std::optional<Outline> outline = Outline::of(pictureOf(64, alpha), {0, 0, 64, 64});
        ASSERT_TRUE(outline) << name;
        std::vector<Vertex> cut;
        EXPECT_TRUE(outline->trim(quadOf(400), kPixel, cut)) << name;
        EXPECT_LE(cut.size(), mostPieces * 4) << name;
        EXPECT_LT(areaOf(cut), most * 400 * 400) << name;
        EXPECT_GT(areaOf(cut), least * 400 * 400) << name;
        cut.clear();
        EXPECT_FALSE(outline->trim(quadOf(24), kPixel, cut)) << name << ": too small to pay for the cuts";
        EXPECT_TRUE(cut.empty());
    }
}

TEST(Outline, EverySampleThatShowsStaysInsideTheCut) {
    // A dot off the middle and one texel at the right edge, which a quad reaching beyond the picture repeats.
    Image picture = pictureOf(32, [](float x, float y) { return std::hypot(x + 0.3f, y - 0.2f) < 0.2f; });
    // Alpha of the texel in row 16, column 31: four bytes to a texel, with alpha as the last.
    picture.pixels[(16 * 32 + 31) * 4 + 3] = 255;
    const std::optional<Outline> outline = Outline::of(picture, {0, 0, 32, 32});
    ASSERT_TRUE(outline);

    std::vector<Vertex> cut;
    // Coordinates from -0.5 to 1.5 over 600 points put the picture in the middle 300. Right of it
    // the edge texel repeats as a streak, which the cut must keep.
    ASSERT_TRUE(outline->trim(quadOf(600, -0.5f, 1.5f), kPixel, cut));
    const auto inside = [&](Vec2 point) {
        for (size_t i = 0; i < cut.size(); i += 4) {
            // A point is inside a piece when it lies on the same side of all four edges. Either
            // side will do, so the direction of the corners does not matter, and the small
            // tolerance admits points on an edge.
            bool left = true, right = true;
            for (int corner = 0; corner < 4; ++corner) {
                const Vec2 a = cut[i + corner].position, b = cut[i + (corner + 1) % 4].position;
                const float side = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
                left = left && side >= -1e-3f;
                right = right && side <= 1e-3f;
            }
            if (left || right) return true;
        }
        return false;
    };
    // The texels that linear filtering with clamped edges reads at the middle of each pixel of the quad.
    const auto alphaAt = [&](float u, float v) {
        // Finds the upper left of the four texels that are blended. At u = 0 this gives column -1,
        // and clamping turns both -1 and 0 into column 0, as the clamped edge does.
        const int x = static_cast<int>(std::floor(u * 32 - 0.5f)), y = static_cast<int>(std::floor(v * 32 - 0.5f));
        int most = 0;
        for (int row : {y, y + 1}) {
            for (int column : {x, x + 1}) {
                most = std::max<int>(most,
                                     picture.pixels[(std::clamp(row, 0, 31) * 32 + std::clamp(column, 0, 31)) * 4 + 3]);
            }
        }
        return most;
    };
    int shown = 0;
    for (int py = 0; py < 600; py += 3) {
        for (int px = 0; px < 600; px += 3) {
            const Vec2 point(px + 0.5f, py + 0.5f);
            // Position y runs with v from 1.5 down to -0.5.
            if (alphaAt(-0.5f + point.x / 300, 1.5f - point.y / 300) == 0) continue;
            ++shown;
            ASSERT_TRUE(inside(point)) << px << " " << py;
        }
    }
    // Makes sure that the loop tested something; the limit on the area then rules out a cut that
    // passes by keeping nearly the whole quad.
    EXPECT_GT(shown, 100);
    EXPECT_LT(areaOf(cut), 600 * 600 * 0.6f);
}

TEST(Outline, OnlyAPictureWithRoomToSpareAndAQuadOfOneColourAreCut) {
    // A picture that shows everywhere leaves nothing to save and has no outline at all, unlike the
    // blank one below, which has one.
    EXPECT_FALSE(Outline::of(pictureOf(16, [](float, float) { return 1.f; }), {0, 0, 16, 16}));

    const std::optional<Outline> nothing = Outline::of(pictureOf(16, [](float, float) { return 0.f; }), {0, 0, 16, 16});
    ASSERT_TRUE(nothing);
    std::vector<Vertex> cut;
    EXPECT_TRUE(nothing->trim(quadOf(400), kPixel, cut));
    EXPECT_TRUE(cut.empty()) << "a quad that shows nothing is left out";

    const std::optional<Outline> dot =
        Outline::of(pictureOf(16, [](float x, float y) { return std::hypot(x, y) < 0.5f; }), {0, 0, 16, 16});
    ASSERT_TRUE(dot);
    std::array<Vertex, 4> fading = quadOf(400);
    // One corner of another colour is enough for the quad to be left whole.
    fading[2].color = kClear;
    EXPECT_FALSE(dot->trim(fading, kPixel, cut));
    std::array<Vertex, 4> skewed = quadOf(400);
    // Moves one corner sideways, so the quad is no longer a rectangle. Neither refusal may leave
    // pieces in `cut`.
    skewed[2].position.x += 50;
    EXPECT_FALSE(dot->trim(skewed, kPixel, cut));
    EXPECT_TRUE(cut.empty());
}
