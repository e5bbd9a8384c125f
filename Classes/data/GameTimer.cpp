/*
 * Counts down in steps of one second and shows the time left as text over a bar. Starting builds
 * the child nodes once and sets the time; the scheduled ticks then lower it through setTime, which
 * keeps label and bar in line with it.
 */
#include "data/GameTimer.h"

#include <fmt/core.h>

#include <algorithm>

#include "data/DataManager.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

using namespace engine;

std::string GameTimer::getTimeToString(float seconds) {
    const int whole = std::max(0, static_cast<int>(seconds));
    // 90061 seconds give 1 day and 25 % 24 = 1 hour, shown as "1d:1h"; the smaller units are
    // dropped.
    const int days = whole / 86400;
    const int hours = whole / 3600 % 24;
    const int minutes = whole / 60 % 60;
    if (days > 0) return fmt::format("{}d:{}h", days, hours);
    if (hours > 0) return fmt::format("{}h:{}m", hours, minutes);
    if (minutes > 0) return fmt::format("{}m:{}s", minutes, whole % 60);
    return fmt::format("{}s", whole);
}

void GameTimer::startwithFunc(float seconds, Callback<void()> onDone) {
    total_ = seconds;
    onDone_ = std::move(onDone);
    if (seconds <= 0) return onDone_();

    if (!label_) {
        barBackground_ = addChild(Sprite::create("buildMsgUI/line_0.png"));
        bar_ = addChild(ProgressBar::create("buildMsgUI/line_1.png"));
        label_ = addAt(BitmapLabel::create("", "fonts/ztxiao2_0.fnt"), {0, 26});
    }
    setTime(seconds);
    if (!hub().getIstutoral()) restar();
}

void GameTimer::update() {
    // A start at 5 passes through 4, 3, 2 and 1 and calls back on the fifth tick.
    if (timeLeft_ > 1) return setTime(timeLeft_ - 1);
    onDone_();
    pause();
    removeFromParent();
}

void GameTimer::setTime(float seconds) {
    timeLeft_ = seconds;
    if (label_) label_->setText(getTimeToString(seconds));
    // The bar shows the time gone: 30 seconds left of 120 give 75 percent.
    if (bar_ && total_ > 0) bar_->setPercentage(100 - 100 * seconds / total_);
}

void GameTimer::setLableColor(Color color) {
    if (label_) label_->setColor(color);
}

void GameTimer::setBarVisible(bool) {
    if (bar_) bar_->setVisible(false);
    if (barBackground_) barBackground_->setVisible(false);
}
