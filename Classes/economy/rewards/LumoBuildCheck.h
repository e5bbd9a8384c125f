/*
 * Declares a panel that binds a single selector, so clicks bound under that name arrive in
 * OnMenuClicked with their sender, and keeps pointers to the nodes it must reach again later.
 */
#pragma once

#include "economy/host/LumoBuilderInterface.h"

namespace engine {
class MenuItem;
}

class SignCalendarWindow;

// The loader takes the panel as a template argument and the panel's base takes the loader, so the
// panel is declared first and defined last.
class LumoBuildCheck;
struct LumoBuildCheckLoader : LumoBuildLoaderInterface<LumoBuildCheck> {};

/// The calendar panel of the sign-in window, with the buttons to sign, to make up for yesterday and to turn the page.
class LumoBuildCheck : public LumoBuilderInterface<LumoBuildCheck, LumoBuildCheckLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildCheck";

    void setUp();

private:
    Bindings bindings() override { return {selector("OnMenuClicked", &LumoBuildCheck::OnMenuClicked)}; }

    engine::MenuItem* button(int tag) const;
    void CreateSignCalendar();
    void CreatePageTurnButton();
    void CreateBuQianButtonShielded();
    void CreateContinuousSignRulesTips();
    void CreateSignRuleTips();
    void CreateBuQianEnsureWindow();

    void OnMenuClicked(engine::Node* sender);
    void BeforeMonthCallback();
    void NextMonthCallback();
    void turnPage(bool toMonthBefore);
    void YesButtonCallback();
    void NoButtonCallback();

    // Null until the panel assigns it, like the three pointers below.
    SignCalendarWindow* calendar_ = nullptr;
    engine::Node* previousPage_ = nullptr;
    engine::Node* nextPage_ = nullptr;
    engine::Node* makeUpQuestion_ = nullptr;
};
