/*
 * Builds small effect scripts that each hold one mistake and checks that the build's message names
 * the place and the cause. Every case gets a fresh Workshop, so neither files nor cache pass from
 * one to the next.
 */
#include <gmock/gmock.h>

#include "Workshop.h"

namespace {

TEST(Particles, AFaultySourceNamesItsLine) {
    const std::string dot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    // The faulty line is the second in every source, so the loop can look for "a.fx:2:"
    // throughout.
    const struct {
        const char *source, *fault;
    } cases[] = {
        {"effect a\n  blob life=1 size=4", "there is no texture or part 'blob'"},
        {"effect a\n  dot size=4", "life"},
        {"effect a\n  dot glowing life=1 size=4", "unknown word 'glowing'"},
        {"effect a\n  dot life=1 size=4 colour=red", "'red' is no colour"},
        {"effect a\n  dot life=9 size=4 rate=500", "between 1 and 1000 particles"},
        {"effect a\neffect a", "'a' is defined twice"},
        {"part p\n  p\neffect a\n  p", "'p' contains itself"},
        {"part p\n  dot life=1 size=4\neffect a\n  p colour=red",
         "'red' is no colour\nparticles/a.fx:4: note: used here"},
    };
    for (const auto& c : cases) {
        const Workshop workshop({{"particles/textures/dot.svg", dot}, {"particles/a.fx", c.source}});
        EXPECT_THAT(workshop.fault(), testing::AllOf(testing::HasSubstr("a.fx:2:"), testing::HasSubstr(c.fault)));
    }
}

}  // namespace
