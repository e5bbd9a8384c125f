/*
 * Draws through the real renderer into an offscreen surface and checks the pixels that come out.
 * The fixture's constructor opens the surface and begins a frame; a test queues its quads, calls
 * finish() to end the frame and read it back, and then asks at() for colours. Tests that need
 * several frames begin the later ones themselves. The renderer is the Director's own, shared
 * between tests.
 */
#include <gtest/gtest.h>

#include <random>

#include "headless/HeadlessGame.h"
#include "headless/OffscreenSurface.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "runtime/ParticleAtlas.h"
#include "scene/Director.h"
#include "storage/Files.h"

#include "text/Font.h"

using namespace engine;

namespace {

constexpr Size kSize = HeadlessGame::kFramePixels;
constexpr Rect kOnePixel(0, 0, 1, 1);

/// Real OpenGL, with a design point to each pixel.
class Drawing : public testing::Test {
protected:
    Drawing() {
        openOffscreenSurface(kSize);
        renderer.beginFrame(kSize, kSize, true);
    }

    void finish() {
        renderer.endFrame();
        pixels_ = renderer.readPixels();
    }

    // Valid after finish(). The rows read back start at the bottom, while y counts from the top of
    // the buffer's last row: at(0, 0) is the first pixel of the final row... the result carries no
    // alpha from the frame.
    Color at(int x, int y) const {
        const uint8_t* pixel =
            &pixels_[((static_cast<int>(kSize.height) - 1 - y) * static_cast<int>(kSize.width) + x) * 4];
        return {pixel[0], pixel[1], pixel[2]};
    }

    static Texture* plain(Color color) { return Texture::fromPixels(1, 1, {{color.r, color.g, color.b, color.a}}); }

    Renderer& renderer = Director::renderer();

private:
    std::vector<uint8_t> pixels_;
};

}  // namespace

TEST_F(Drawing, MergingBatchesNeverChangesWhatIsOnTop) {
    constexpr int kQuads = 1500;
    const Color colors[] = {kRed, kGreen, kBlue, kYellow};
    Texture* sheets[] = {plain(kRed), plain(kGreen), plain(kBlue), plain(kYellow)};
    std::mt19937 chance(7);
    std::vector<std::pair<Rect, Color>> drawn;
    // Neighbouring quads use different textures, so drawing them strictly in turn would take 1500
    // calls. Staying below 150 means reordering, which is allowed just where quads do not overlap.
    for (int i = 0; i < kQuads; ++i) {
        const Rect box{chance() % 1160, chance() % 680, 4 + chance() % 36, 4 + chance() % 36};
        renderer.drawQuad(sheets[i % 4], box, kOnePixel, kWhite);
        drawn.emplace_back(box, colors[i % 4]);
    }
    finish();

    EXPECT_LT(renderer.statistics().drawCalls, kQuads / 10);
    for (int y = 0; y < kSize.height; y += 11) {
        for (int x = 0; x < kSize.width; x += 11) {
            Color top = kBlack;
            // Replays the quads in drawing order; the last one that contains the pixel's centre
            // gives the colour expected.
            for (const auto& [box, color] : drawn) top = box.contains({x + 0.5f, y + 0.5f}) ? color : top;
            ASSERT_EQ(at(x, y), top) << x << " " << y;
        }
    }
}

TEST_F(Drawing, AnInnerClipNarrowsTheOuterOneAndGivesItBack) {
    const Rect window({}, kSize);
    renderer.pushClip({100, 100, 200, 200});
    // The two clips share x from 250 to 300 and y from 100 to 300. The red quad is cut to that,
    // and the blue one, which ends at x 150, falls outside and is not even counted. After the pop
    // the outer clip holds again, and green fills x from 100 to 200.
    renderer.pushClip({250, 0, 500, 500});
    renderer.drawQuad(nullptr, window, {}, kRed);
    renderer.drawQuad(nullptr, {100, 100, 50, 50}, {}, kBlue);
    renderer.popClip();
    renderer.drawQuad(nullptr, {0, 0, 200, 720}, {}, kGreen);
    renderer.popClip();
    finish();

    EXPECT_EQ(renderer.statistics().quads, 2);
    EXPECT_EQ(at(299, 299), kRed);
    EXPECT_EQ(at(100, 100), kGreen);
    for (auto [x, y] : {std::pair(300, 200), {249, 200}, {150, 99}}) EXPECT_EQ(at(x, y), kBlack) << x;
}

TEST_F(Drawing, APictureOutlivesThePurgeAndStandsUpright) {
    Files::provide("flag.png", Image{1, 2, {255, 0, 0, 255, 0, 0, 255, 255}}.encodePng());
    const Ref<Texture> used = Texture::load("flag.png");
    Texture::dropUnused();
    Object::collectUnowned();
    // The Ref kept the texture through the purge, and the other spelling of the path must find the
    // same one, not load a second.
    EXPECT_EQ(Texture::load("./flag.png"), used.get());

    // The picture's first row is red and has to end up on top, at the greater y. Green added to it
    // gives the yellow checked at x 60.
    renderer.drawQuad(used, {0, 0, 100, 100}, {0, 0, 1, 2}, kWhite);
    renderer.drawQuad(plain(kGreen), {50, 0, 100, 100}, kOnePixel, kWhite, kAdditiveBlend);
    finish();
    EXPECT_EQ(at(10, 95), kRed);
    EXPECT_EQ(at(10, 5), kBlue);
    EXPECT_EQ(at(60, 95), kYellow);
}

TEST_F(Drawing, AParticlePictureDrawsFromTheSharedTextureAsFromItsOwn) {
    // Every edge pixel differs, so that a clamped edge shows; the quad turns the picture in it, as a swirl does.
    Image picture{8, 8, {}};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            picture.pixels.insert(picture.pixels.end(), {uint8_t(x * 36), uint8_t(y * 36), 90, 255});
    }
    Files::provide("fx/turned.png", picture.encodePng());
    Files::provide("fx/beside.png", Image{4, 4, std::vector<uint8_t>(64, 255)}.encodePng());
    Texture* own = Texture::load("fx/turned.png");
    particle::ParticleAtlas atlas;
    atlas.Build({Texture::load("fx/beside.png"), own});

    const auto turned = [](float reach) {
        std::vector<Vertex> quad;
        const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2 corner : corners) {
            // Turns the corner by a cosine of 0.8 and a sine of 0.6. For (1, 1) that is (0.2,
            // 1.4): a reach of 0.5 ends at v 1.2, which is 1.6 texels outside the 8-texel picture,
            // and a reach of 1.5 at v 2.6, too far for the atlas.
            const Vec2 uv = Vec2(corner.x * 0.8f - corner.y * 0.6f, corner.x * 0.6f + corner.y * 0.8f) * reach;
            quad.push_back({Vec2(400, 300) + corner * 250, 0.5f + uv.x, 0.5f + uv.y, kWhite});
        }
        return quad;
    };
    std::vector<Vertex> inside = turned(0.5f), beyond = turned(1.5f);
    renderer.drawQuads(own, inside);
    finish();
    const std::vector<uint8_t> alone = renderer.readPixels();
    renderer.beginFrame(kSize, kSize, true);
    ASSERT_TRUE(atlas.Draw(renderer, own, inside, kAlphaBlend));
    finish();
    const std::vector<uint8_t> shared = renderer.readPixels();
    int differing = 0;
    // A difference of 1 per channel is let pass as rounding.
    for (size_t i = 0; i < alone.size(); ++i) differing += std::abs(alone[i] - shared[i]) > 1;
    EXPECT_EQ(differing, 0);

    EXPECT_FALSE(atlas.Draw(renderer, own, beyond, kAlphaBlend)) << "beyond its border";
    EXPECT_EQ(beyond[0].u, turned(1.5f)[0].u) << "a batch that must be drawn apart is left as it was";
    // Made anew, because the batch that Draw() accepted may have had its texture coordinates
    // changed.
    inside = turned(0.5f);
    EXPECT_FALSE(atlas.Draw(renderer, plain(kRed), inside, kAlphaBlend)) << "never laid out";
}

TEST_F(Drawing, AnOpaquePictureCoversWhatIsBelowUnlessItFades) {
    Texture* ground = Texture::load("Map/lawn_left.jpg");
    ASSERT_TRUE(ground && ground->isOpaque());
    const Rect whole{{}, ground->pixelSize()};
    const struct {
        Color below;
        uint8_t alpha;
    } cases[] = {{kBlack, 255}, {kRed, 255}, {kRed, 128}};
    std::vector<Color> seen;
    // At full alpha the ground must look the same over black and over red. At 128 about half of
    // the red below, some 127, shows through, well above the margin of 40.
    for (const auto& [below, alpha] : cases) {
        renderer.beginFrame(kSize, kSize, true);
        renderer.drawQuad(plain(below), {0, 0, 100, 100}, kOnePixel, kWhite);
        renderer.drawQuad(ground, {0, 0, 100, 100}, whole, {255, 255, 255, alpha});
        finish();
        seen.push_back(at(50, 50));
    }
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_GT(seen[2].r, seen[0].r + 40);
}

TEST_F(Drawing, AZoomablePictureShrunkFarIsDrawnFromItsSmallerCopiesOnlyThen) {
    // Columns of one texel, black and white: shrunk to a third, a copy averages them to grey, the picture itself not.
    Image columns{96, 8, {}};
    for (int i = 0; i < 96 * 8; ++i) {
        const uint8_t value = i % 2 ? 255 : 0;
        columns.pixels.insert(columns.pixels.end(), {value, value, value, 255});
    }
    Files::provide("zoomable/columns.png", columns.encodePng());
    Texture* picture = Texture::load("zoomable/columns.png");
    picture->setZoomable();

    std::vector<int> seen;
    // Going back and forth shows that the choice is made for each draw and does not stick to the
    // texture.
    for (const float width : {96.f, 32.f, 96.f, 32.f}) {
        renderer.beginFrame(kSize, kSize, true);
        renderer.drawQuad(picture, {0, 0, width, 8}, {0, 0, 96, 8}, kWhite);
        finish();
        seen.push_back(at(4, 4).r);
    }
    EXPECT_TRUE(seen[0] == 0 || seen[0] == 255) << seen[0];
    EXPECT_NEAR(seen[1], 128, 20);
    EXPECT_EQ(seen[2], seen[0]);
    EXPECT_EQ(seen[3], seen[1]);
}

TEST_F(Drawing, ACaptureHoldsWhatTheScreenDidNotGet) {
    renderer.beginCapture();
    renderer.drawQuad(nullptr, {0, 0, 100, 100}, {}, kRed);
    Texture* capture = renderer.endCapture();
    // The red quad went into the capture, so it reaches the screen only through this one, 200
    // further right.
    renderer.drawQuad(capture, {200, 0, 100, 100}, {0, 0, 100, 100}, kWhite);
    finish();
    EXPECT_EQ(at(50, 50), kBlack);
    EXPECT_EQ(at(250, 50), kRed);
}

TEST_F(Drawing, GlyphsStayRightWhileTheCacheOverflows) {
    auto drawBlock = [&](float x) {
        const Font::Glyph block = Font::glyph(U'■', 100);
        renderer.drawQuad(block.texture, {x, 0, 100, 100}, block.pixels, kWhite);
        return Weak<Texture>(block.texture);
    };
    const Weak<Texture> firstSheet = drawBlock(0);
    // 150 characters at size 300 are up to 13.5 million pixels, meant to push the first sheet out
    // of the cache. The quad already queued from that sheet must still come out white, and the
    // sheet may go once the frame is finished.
    for (char32_t character = U'一'; character < U'一' + 150; ++character) Font::glyph(character, 300);
    drawBlock(200);
    finish();
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(at(250, 50), kWhite);
    Object::collectUnowned();
    EXPECT_TRUE(firstSheet.expired());
}

TEST_F(Drawing, AnEmojiIsDrawnAndNotTheBoxOfAMissingCharacter) {
    // A private-use code point, for which fonts seldom have a glyph, so it stands for the
    // missing-character box.
    constexpr char32_t kUnassigned = 0x10FFFD;
    const Font::Glyph missing = Font::glyph(kUnassigned, 48), emoji = Font::glyph(U'😀', 48);
    ASSERT_NE(emoji.texture, nullptr);
    EXPECT_NE(std::pair(emoji.pixels.width, emoji.pixels.height),
              std::pair(missing.pixels.width, missing.pixels.height));
    EXPECT_GT(Font::advance(U'😀', 48), 0);
}
