#pragma once

#include "core/Geometry.h"

class HeadlessGame;

constexpr char kTutorialArrow[] = "jc_2.png";

/// Waits for the tutorial's arrow, watches it bob once, and gives the place that a player would then touch: just past
/// its tip, or the building over which it hangs. Throws a Failure unless exactly one arrow shows.
engine::Vec2 whereTheArrowPoints(HeadlessGame& game);
