#pragma once

#include "core/Source.h"
#include "particles/Effect.h"

namespace pack {

/// One line of an effect, which speaks in points, y upwards, and degrees clockwise from straight up.
EffectLayer readLayer(const Line& line);

}  // namespace pack
