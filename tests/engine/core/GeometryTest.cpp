/*
 * Runs tables of texts through the rectangle and point parsers and compares the results with
 * expected values. A refused text gives all zeros, never a partly filled result, so a fault in the
 * last number must also wipe out the ones read before it.
 */
#include <gtest/gtest.h>

#include "core/Geometry.h"

using namespace engine;

// Clip files and sheets write rectangles as {{x,y},{width,height}} and points as {x,y}. A text of any other shape is
// damage, and it must not turn into numbers that merely happen to stand in it.
TEST(Geometry, ReadsRectanglesOnlyInTheirWrittenForm) {
    // Signs, exponents, a bare fraction and blanks around the parts are accepted. `nan`, `inf` and
    // `0x10` must be refused explicitly, since strtof would take all three as numbers.
    const struct {
        const char* text;
        Rect rect;
    } cases[] = {
        {"{{1,2},{3,4}}", {1, 2, 3, 4}},
        {"{{-1.5,2e1},{+3,.25}}", {-1.5f, 20, 3, 0.25f}},
        {" { {1, 2} , {3,\t4} }\n", {1, 2, 3, 4}},
        {"{1,2,3,4}", {}},
        {"1,2,3,4", {}},
        {"1 2 3 4", {}},
        {"{{1,2},{3,4}", {}},
        {"{{1,2},{3,4}}}", {}},
        {"{{1,2},{3,4}} and more", {}},
        {"{{1,2},{3,4},{5,6}}", {}},
        {"{{1,2,3},{4,5}}", {}},
        {"{{1,2}{3,4}}", {}},
        {"{{1,},{3,4}}", {}},
        {"{{1,2},{3,4x}}", {}},
        {"{{1,2},{3,nan}}", {}},
        {"{{1,2},{3,inf}}", {}},
        {"{{0x10,2},{3,4}}", {}},
        {"{{1,2},{3,4}}{", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const Rect read = parseRect(c.text);
        // Prints the numbers that were read, which shows at once whether a bad text was taken
        // whole or in part.
        EXPECT_EQ(read, c.rect) << '"' << c.text << "\" gave " << read.x << ' ' << read.y << ' ' << read.width << ' '
                                << read.height;
    }
}

TEST(Geometry, ReadsPointsOnlyInTheirWrittenForm) {
    // A rectangle's double braces are as wrong here as missing ones, and a third number is refused
    // rather than dropped.
    const struct {
        const char* text;
        Vec2 point;
    } cases[] = {
        {"{1,2}", {1, 2}},
        {"{-12.5,0.75}", {-12.5f, 0.75f}},
        {"  {\n 3 ,\t-4 } ", {3, -4}},
        {"1 2", {}},
        {"1,2", {}},
        {"{1 2}", {}},
        {"{1,2", {}},
        {"1,2}", {}},
        {"{{1,2}}", {}},
        {"{1,2,3}", {}},
        {"{1,2}x", {}},
        {"{1,}", {}},
        {"{,2}", {}},
        {"{a,b}", {}},
        {"{}", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const Vec2 read = parsePoint(c.text);
        EXPECT_EQ(read, c.point) << '"' << c.text << "\" gave " << read.x << ' ' << read.y;
    }
}
