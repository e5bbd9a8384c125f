#pragma once

#include "scene/Layer.h"

/// The sign-in window: the calendar panel and, once a day has been signed, its reward as a box or as a card game.
class DailySign : public engine::Layer {
public:
    /// Posted by the calendar panel's close button.
    static constexpr char kClosePressed[] = "CheckGuanBiOnClick";

    bool init();
    void onEnter() override;
    void onExit() override;

private:
    void QianDaoCallback();
    void CheckGuanBiCallback();
    void EntureCallback();
    void AddBaseReaward();

    engine::Weak<engine::Node> calendarPanel_, rewardBox_;
};
