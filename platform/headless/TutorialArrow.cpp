/*
 * Finds the one arrow picture on the screen and turns its place into a window point: the origin of
 * the building it is a child of, or else the furthest point ahead of its tip over a series of
 * looks.
 */
#include "headless/TutorialArrow.h"

#include "headless/Failure.h"
#include "headless/HeadlessGame.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

constexpr float kSettling = 0.6f, kLookInterval = 0.05f;
constexpr int kLooksPerBob = 20;
constexpr float kPastTheTip = 22;

const Node& theArrow() {
    const auto arrows = Screen().matching(Screen::Kind::Picture, kTutorialArrow);
    if (arrows.size() != 1) fail("{} arrows are on the screen", arrows.size());
    return *arrows.front().node;
}

/// A point of the arrow's axis, in the window. Unturned, the arrow has its tip at the bottom.
Vec2 aheadOfTheTip(float distance) { return theArrow().toWindowSpace({theArrow().width() / 2, -distance}); }

}  // namespace

Vec2 whereTheArrowPoints(HeadlessGame& game) {
    game.waitUntil([] { return Screen().showsPicture(kTutorialArrow); });
    game.wait(kSettling);
    if (const auto* building = dynamic_cast<const TileMapSprite*>(theArrow().parent()))
        return building->toWindowSpace({});

    const Vec2 heading = aheadOfTheTip(1) - aheadOfTheTip(0);
    Vec2 furthest = aheadOfTheTip(kPastTheTip);
    for (int look = 0; look < kLooksPerBob; ++look) {
        game.wait(kLookInterval);
        const Vec2 now = aheadOfTheTip(kPastTheTip);
        // The sign of heading.y lets one test serve arrows pointing up or down: with heading.y at
        // -1, a y of 90 against 100 gives 10, so 90 is taken.
        if ((now.y - furthest.y) * heading.y > 0) furthest = now;
    }
    return furthest;
}
