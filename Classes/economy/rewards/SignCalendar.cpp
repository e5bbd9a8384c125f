/*
 * Draws the pages of two months and turns between them. Each page is laid out once from its
 * DailySignInfo; the window puts last month's page underneath and this month's on top. Turning
 * animates only the top page and swaps the title, so last month's page comes into view simply
 * because nothing covers it any more.
 */
#include "economy/rewards/SignCalendar.h"

#include "Engine.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/rewards/SignSpace.h"

using namespace engine;

namespace {

constexpr int kDaysOfWeek = 7;
constexpr Size kDayCell{44, 34};
constexpr Color kTitleColor{40, 85, 110};

std::string monthTitle(const DailySignInfo& month) { return fmt::format("{}年{}月", month.year, month.month); }

std::string dayTitle(const DailySignInfo& month) { return fmt::format("{}{}日", monthTitle(month), month.day); }

}  // namespace

SignCalendar::SignCalendar(const DailySignInfo& month) {
    setAnchor({0, 0});
    Sprite* page = addAt(Sprite::create("Check_00.png"), {210, 195});
    page->setAnchor({0, 0});
    ArrayDay(page, month);
}

void SignCalendar::ArrayDay(Node* page, const DailySignInfo& month) {
    const Vec2 firstCell{30, page->height() - 70};
    // A first weekday of 7 or more falls into column 0. With a first weekday of 3, day 1 stands in
    // column 3 of the top row, and day 5 has cell 7, which is column 0 one row (34 units) lower.
    int cell = month.firstDayWeek < kDaysOfWeek ? month.firstDayWeek : 0;
    for (int day = 1; day <= month.monthDays; ++day, ++cell) {
        const Vec2 position = firstCell + kDayCell.at(cell % kDaysOfWeek, -(cell / kDaysOfWeek));
        page->addAt(SystemLabel::create(std::to_string(day), 22), position);
        if (month.entryOf(day) == 1) page->addAt(Sprite::create("Check_09.png"), position);
    }
}

SignCalendarWindow::SignCalendarWindow() {
    // Added first so that the current month covers it.
    addChild(signSpace::scaled(make<SignCalendar>(signIn().getBeforeMonthInfo())));
    topPage_ = addChild(signSpace::scaled(make<SignCalendar>(signIn().getCurMonthInfo())));
    CreateDayTitle();
}

void SignCalendarWindow::CreateDayTitle() {
    title_ = addAt(SystemLabel::create(dayTitle(signIn().getCurMonthInfo()), 25 * signSpace::getDailySignScaleX()),
                   signSpace::point(370, 480));
    title_->setColor(kTitleColor);
}

void SignCalendarWindow::UpdateBeforMonth() { title_->setText(monthTitle(signIn().getBeforeMonthInfo())); }

void SignCalendarWindow::UpdateCurMonth() { title_->setText(dayTitle(signIn().getCurMonthInfo())); }

void SignCalendarWindow::PageTurn(bool away) {
    away ? UpdateBeforMonth() : UpdateCurMonth();
    Action* turn = act::pageTurn(0.5f, 16, 12);
    // A turn still under way is dropped, or its delayed hide or show could undo the new one.
    topPage_->stopAllActions();
    topPage_->runAction(away ? turn : turn->reversed());
    // Runs beside the turn and switches visibility 0.3 seconds into its 0.5.
    topPage_->runAction(act::sequence({act::delay(0.3f), away ? act::hide() : act::show()}));
}
