/*
 * Checks drawn pictures by building one-script packages and decoding the PNGs that come out. The
 * tests look at pixels and at the bounds of the visible ink, never at the script's parsed form. So
 * they cover the whole path from the text to the packed file.
 */
#include <gtest/gtest.h>

#include "core/Image.h"
#include "tools/pack/Workshop.h"

using namespace pack;

namespace {

Texts draw(const std::string& script) { return Workshop(Texts{{"pictures/a.pic", "folder /\n" + script}}).build(); }

TEST(Pictures, LayersLieWhereTheyAreTold) {
    const struct {
        const char* layers;
        std::vector<int> bounds;
    } cases[] = {
        {"| fill inset=10,5", {10, 5, 80, 40}},
        {"| fill size=20,10", {40, 20, 20, 10}},
        {"| fill size=10 at=-10,20%", {85, 5, 10, 10}},
        {"\n  group inset=50,0,0,0\n    fill size=20% at=10,-10", {55, 35, 10, 10}},
        {"| dot 4 y=30", {48, 28, 4, 4}},
        {"| dot 4 inset=0,0,80,0", {8, 8, 4, 4}},
        {"\n  group flip=x\n    for x=10,20\n      fill size=2 at=$x,9", {79, 8, 12, 2}},
    };
    // A layer is centred unless at= moves its centre, and negative values count from the far edge.
    // In the third case at=-10,20% on 100x50 puts the centre at 90,10, so a side of 10 starts at
    // 85,5.
    for (const auto& c : cases) {
        const std::string dot = "define dot side y=10 | fill size=$side at=50%,$y\n";
        const PixelRect ink = decodeImage(draw(dot + "p 100x50 scale=1 " + c.layers).at("p.png")).visibleBounds();
        EXPECT_EQ((std::vector{ink.x, ink.y, ink.width, ink.height}), c.bounds) << c.layers;
    }
}

TEST(Pictures, StatesAreDarkenedOrGreyUnlessTheyAreDrawn) {
    const Texts files = draw("a[0,1,2] 20x20 | fill red\nb[-,1] 20x20 | fill red | fill white when=pressed");
    // Without scale=1 a picture comes out at twice its scripted size, so 20,20 is the middle of a
    // 20x20 one.
    const auto centre = [&](const char* name) { return decodeImage(files.at(name)).at(20, 20); };
    EXPECT_FALSE(files.contains("b-.png"));
    EXPECT_EQ(centre("a0.png"), 0xffff0000);
    // With full alpha this holds just when the red byte is below 0xe0.
    EXPECT_LT(centre("a1.png"), 0xffe00000);
    // Compares the red byte with the blue one: close together in a grey, 255 and 0 in pure red.
    EXPECT_NEAR(centre("a2.png") >> 16 & 255, centre("a2.png") & 255, 10);
    EXPECT_EQ(centre("b1.png"), 0xffffffff);
}

TEST(Pictures, ALongCaptionShrinksToFit) {
    const Image image = decodeImage(draw("p 200x40 | text 请先去兵营训练士兵 font=30 size=100,40").at("p.png"));
    EXPECT_NEAR(image.visibleBounds().width, 200, 6);
}

}  // namespace
