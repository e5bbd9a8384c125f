#pragma once

#include <span>

#include "core/Geometry.h"

namespace engine {

/// One finger, in design points from the window's lower left.
struct Touch {
    int id = 0;
    Vec2 location, previous, start;

    /// The last movement. A release keeps it, which is what makes a fling.
    Vec2 delta() const { return location - previous; }
};

using TouchSet = std::span<const Touch>;

/// Menus listen here; a lower number is asked first.
inline constexpr int kMenuPriority = -128;

enum class Swallow : bool { No, Yes };

}  // namespace engine
