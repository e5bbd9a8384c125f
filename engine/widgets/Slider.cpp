/*
 * Shows a value by clamping it to the range and turning it into a share from 0 to 1, which places
 * both the fill and the thumb.
 */
#include "widgets/Slider.h"

#include <algorithm>

namespace engine {

Slider::Slider(const std::string& track, const std::string& fill, const std::string& thumb) {
    Sprite* background = Sprite::create(track);
    setSize(background->size());
    setAnchor({0.5f, 0.5f});
    addAt(background, size().center());
    fill_ = addAt(ProgressBar::create(fill), size().center());
    thumb_ = addChild(thumb.empty() ? make<Sprite>() : Sprite::create(thumb));
    setValue(0);
}

void Slider::setValue(float value) {
    value_ = std::clamp(value, minimum_, maximum_);
    // In a range of 10 to 30, a value of 15 gives 0.25. An empty range gives 0, which avoids
    // dividing by zero.
    const float share = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    fill_->setPercentage(100 * share);
    thumb_->setPosition(size().at(share, 0.5f));
}

void Slider::setRange(float minimum, float maximum) {
    minimum_ = minimum;
    // std::clamp in setValue() needs its limits in order.
    maximum_ = std::max(minimum, maximum);
    setValue(value_);
}

}  // namespace engine
