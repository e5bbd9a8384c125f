#pragma once

#include "scene/Layer.h"

namespace engine {
class Label;
}

struct DailySignInfo;

/// The page of one month, with a mark on each signed day.
class SignCalendar : public engine::Layer {
public:
    explicit SignCalendar(const DailySignInfo& month);

private:
    /// The days in rows of a week on the page, each signed one marked.
    void ArrayDay(engine::Node* page, const DailySignInfo& month);
};

/// This month's page on top of last month's, under the date.
class SignCalendarWindow : public engine::Layer {
public:
    SignCalendarWindow();

    /// Turns this month's page away, or back again.
    void PageTurn(bool away);

private:
    void CreateDayTitle();
    /// The title names last month, or this month's date again.
    void UpdateBeforMonth();
    void UpdateCurMonth();

    engine::Node* topPage_;
    engine::Label* title_;
};
