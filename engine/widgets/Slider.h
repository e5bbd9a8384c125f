#pragma once

#include "scene/Sprite.h"

namespace engine {

/// A value shown as a track, a fill and a thumb, anchored at its centre. It takes no input.
class Slider : public Node {
public:
    /// An empty name is no thumb.
    Slider(const std::string& track, const std::string& fill, const std::string& thumb);

    float value() const { return value_; }
    /// Clamped to the range, which is 0 to 1 at first.
    void setValue(float value);
    void setRange(float minimum, float maximum);

private:
    Ref<ProgressBar> fill_;
    Ref<Sprite> thumb_;
    float minimum_ = 0, maximum_ = 1, value_ = 0;
};

}  // namespace engine
