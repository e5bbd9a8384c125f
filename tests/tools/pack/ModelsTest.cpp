/*
 * Feeds short model sources through the parser, the interpreter and the studio, and checks
 * positions, error texts, fingerprints, pixels and the clip file written at the end. The helpers
 * wrap each source so that a test states only the lines it is about. Because of that wrapping, a
 * body handed to sceneOf() begins on the second line of "test.model", which the expected messages
 * rely on.
 */
#include <gmock/gmock.h>

#include "models/ClipWriter.h"
#include "models/Interpreter.h"
#include "models/Studio.h"

namespace pack::models {
namespace {

using testing::HasSubstr;

// The colour goes behind the source, so that it does not shift the line numbers in messages.
Library libraryOf(const std::string& source) {
    return Library(parseSource(source + "\ncolour red #e04030\n", "test.model"));
}

Scene sceneOf(const std::string& body) {
    const Library library = libraryOf("part it\n" + body);
    return Interpreter(library).sceneOf(*library.part("it"), 1);
}

TEST(Models, ModifiersWorkFromLeftToRight) {
    // The first two cases hold the same modifiers in opposite order: moving to 10 0 0 and then
    // turning by 90 ends at 0 10 0, while turning first leaves the move as it is. In the ring, i
    // is 0 and then 1, which gives heights 1 and 3 on opposite sides. In the last case n = 0 is
    // dropped, as neither n>0 nor lv>1 holds, and pick gives 8 for n = 1 and again for n = 2, past
    // its last choice.
    const struct {
        const char* line;
        std::vector<Vec3> origins;
    } cases[] = {
        {"ball 1 at 10 0 0 turn 90", {{0, 10, 0}}},
        {"ball 1 turn 90 at 10 0 0", {{10, 0, 0}}},
        {"ball 1 up 10 tilt 90", {{0, 10, 0}}},
        {"ball 1 at 5 0 i*2+1 ring 2", {{5, 0, 1}, {-5, 0, 3}}},
        {"ball 1 at 1 2 0 mirror up 3", {{1, 2, 3}, {-1, 2, 3}}},
        {"ball 1 up pick(n,7,8) if n>0|lv>1 for n 0 2", {{0, 0, 8}, {0, 0, 8}}},
    };
    for (const auto& [line, origins] : cases) {
        const std::vector<Solid> solids = solidsOf(sceneOf(std::string("  ") + line));
        // Must end the test on a difference, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(solids.size(), origins.size()) << line;
        for (size_t i = 0; i < solids.size(); ++i)
            EXPECT_LT(length(solids[i].transform.origin - origins[i]), 1e-4) << line;
    }
}

TEST(Models, FaultsNameTheirLine) {
    const struct {
        const char *line, *message;
    } cases[] = {
        {"bowl 1", "'bowl' is no shape or part"}, {"box 1 2", "'box' takes 3 sizes"},
        {"ball 1 rde", "'rde' is no variable"},   {"ball 1 at 1 2", "'at' takes 3 values"},
        {"ball 1/0", "cannot work out '1/0'"},    {"ball (1+2", "cannot work out"},
        {"it", "'it' uses itself without end"},
    };
    for (const auto& [line, message] : cases) {
        // The init-capture makes a copy, because a structured binding could not be captured
        // directly before C++20.
        EXPECT_THAT([line = line] { sceneOf(std::string("  ") + line); },
                    testing::ThrowsMessage<Error>(AllOf(HasSubstr("test.model:2:"), HasSubstr(message))));
    }
}

TEST(Models, AFaultInAPartNamesTheLinesThatUsedIt) {
    const auto faultOf = [](const std::string& body) -> std::string {
        try {
            sceneOf(body);
        } catch (const Error& fault) {
            return fault.what();
        }
        return "";
    };
    // With "part it" on the first line, inner is used on the second, its own part starts on the
    // third and the bowl stands on the fourth.
    EXPECT_EQ(faultOf("  inner\npart inner\n  bowl 1"),
              "test.model:4: error: 'bowl' is no shape or part\ntest.model:2: note: used here");
    EXPECT_EQ(faultOf("  it"), "test.model:2: error: 'it' uses itself without end\ntest.model:2: note: used here");
}

TEST(Models, FingerprintFollowsWhatAPartUses) {
    const auto print = [](const std::string& wheel, const std::string& tree) {
        // The cart names its wheel only inside pick(), so the fingerprint has to follow names
        // within expressions too. Nothing in the cart uses the tree.
        return libraryOf("part cart\n  pick(0,wheel)\npart wheel\n  " + wheel + "\npart tree\n  " + tree)
            .fingerprint("cart");
    };
    EXPECT_EQ(print("ball 1", "ball 1"), print("ball 1", "ball 2"));
    EXPECT_NE(print("ball 1", "ball 1"), print("ball 2", "ball 1"));
}

TEST(Models, ATileIs56By42) {
    // A square of 40 seen along its diagonal is 40 * 1.414, about 56.6 across; the outline adds 2
    // to each measure.
    const Window tile = Studio(1).flatten(sceneOf("  layer\n    box 40 40 0.1 red")).window();
    constexpr int kOutline = 2;
    EXPECT_NEAR(tile.width(), 56 + kOutline, 1);
    EXPECT_NEAR(tile.height(), 42 + kOutline, 1);
    EXPECT_EQ(tile.left, -tile.right);
}

TEST(Models, APatchOverTheBodyLooksLikeTheWhole) {
    const std::string body = "  box 40 40 10 red bricks\n  rod 3 0 0 14 40 -20 30 red";
    // The word is added to the end of the body and so marks the rod alone, leaving the box as the
    // still body beneath it.
    const Raster whole = Studio(2).flatten(sceneOf(body)), patched = Studio(2).flatten(sceneOf(body + " moving"));
    float worst = 0;
    forEachPixel(whole.window(), [&](int x, int y) {
        const Pixel a = whole.get(x, y), b = patched.get(x, y);
        // Keeps the greatest difference in colour or alpha over all pixels, so one bad pixel is
        // enough to fail.
        worst = std::max({worst, length(a.colour - b.colour), std::abs(a.alpha - b.alpha)});
    });
    EXPECT_LT(worst, 0.06);
}

TEST(Models, ClipsShareOnePictureBetweenPlacesAndMirrorImages) {
    const Library library = libraryOf(
        "clips a/b\n"
        "  clip hop frames=2 hold=2\n"
        "    layer mirrored=f at 20 -20 f*25\n"
        "      box 20 20 0.1 red\n");
    Interpreter interpreter(library);
    interpreter.produce(library.products().front());
    Output output;
    writeClipFile(interpreter.clipFiles().front(), output);

    ASSERT_EQ(output.frames.size(), 1u);
    // Half the picture's size, at two pixels to the unit.
    const float across = output.frames[0].width / 4.f, down = output.frames[0].height / 4.f;
    const std::string& xml = output.files.at(0).bytes;
    const auto cornerAfter = [&](size_t from) {
        Vec3 corner;
        std::sscanf(xml.c_str() + xml.find("<position>", from), "<position>{%f,%f}", &corner.x, &corner.y);
        return corner;
    };
    EXPECT_LT(length(cornerAfter(0) - Vec3{28 - across, -down}), 1);
    // Mirroring moves the centre from 28 to -28, and the height of 25 shows as 20 on the picture.
    // The search starts behind the first closing frame tag to reach the second position.
    EXPECT_LT(length(cornerAfter(xml.find("</frame>")) - Vec3{-28 - across, 20 - down}), 1);
    EXPECT_THAT(xml, HasSubstr("<flipx>true</flipx>"));
    // Both frames are held for two steps, hence 0, 0, 1, 1.
    EXPECT_THAT(xml, HasSubstr("<name>hop</name><id>0</id><id>0</id><id>1</id><id>1</id>"));
}

}  // namespace
}  // namespace pack::models
