#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {
class BitmapLabel;
class ProgressBar;
class Sprite;
}  // namespace engine

/// The countdown over a building or in a panel: the time left above a filling bar, both centred on its origin.
/// Ticks once a second, then calls back and removes itself; keep it in a Weak.
class GameTimer : public engine::Node {
public:
    static GameTimer* create() { return engine::make<GameTimer>(); }
    /// The two largest units: "1d:0h", "2m:5s", "59s".
    static std::string getTimeToString(float seconds);

    /// With no time left it calls back at once and stays empty. During the tutorial it shows the time and stands.
    void startwithFunc(float seconds, engine::Callback<void()> onDone);
    void setTimreCallBack(engine::Callback<void()> onDone) { onDone_ = std::move(onDone); }
    void pause() { unschedule(&GameTimer::update); }
    void restar() { schedule(&GameTimer::update, 1.0f); }
    void update();

    float getTime() const { return timeLeft_; }
    void setTime(float seconds);
    /// Null while the timer is empty.
    engine::BitmapLabel* getLabelTTF() const { return label_; }
    void setLableColor(engine::Color color);
    /// Hides the bar, whatever the argument.
    void setBarVisible(bool);

private:
    engine::Callback<void()> onDone_;
    engine::Weak<engine::BitmapLabel> label_;
    engine::Weak<engine::ProgressBar> bar_;
    engine::Weak<engine::Sprite> barBackground_;
    float timeLeft_ = 0;
    float total_ = 0;
};
