#pragma once

#include "scene/Director.h"
#include "scene/Node.h"

/// The sign-in's widgets are drawn for a window of 960 by 640 and stretched to the real one.
namespace signSpace {

inline float getDailySignScaleX() { return engine::windowSize().width / 960; }
inline float getDailySignScaleY() { return engine::windowSize().height / 640; }

inline engine::Vec2 point(float x, float y) { return {x * getDailySignScaleX(), y * getDailySignScaleY()}; }

template <class Widget>
Widget* scaled(Widget* widget) {
    widget->setScale(getDailySignScaleX(), getDailySignScaleY());
    return widget;
}

}  // namespace signSpace
