/*
 * Writes a unit's figures into the numbered widgets of a research layout. The constructor works
 * out where each group of tags starts from the family's counts of statistics and rows. The three
 * public methods then share showKind for title, statistics and rows, and differ in the foot and in
 * whether gains are shown.
 */
#include "economy/research/UnitCard.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

// Content and title can both be 0 because they have different parents: the card is a child of the
// panel, the title a child of the card.
enum Tag { kContent = 0, kTitle = 0, kFirstLine = 1 };

// The widgets of the foot, counted from its first.
enum OfferFoot { kResearchTime = 1, kResearchCost = 2, kOfferFootSize = 7 };
enum ProgressFoot { kTimeCaption, kTimeLeft, kFinishCaption, kFinishPrice };

}  // namespace

// Troops have 3 statistics and 6 rows, so bars start at tag 4, headers at 10, values at 16 and the
// foot at 22; for spells it is 3, 7, 10 and 13. Each start builds on the one before, so the fields
// must stay declared in this order.
UnitCard::UnitCard(Node& panel, UnitKind kind)
    : content_(*panel.child(kContent)),
      kind_(kind),
      statistics_(std::ssize(kind.family->statistics)),
      rows_(std::ssize(kind.family->properties)),
      firstBar_(kFirstLine + statistics_),
      firstHeader_(firstBar_ + 2 * statistics_),
      firstValue_(firstHeader_ + rows_),
      firstOfFoot_(firstValue_ + rows_) {}

void UnitCard::showInfo() {
    showKind(fmt::format("{}(等级 {})", kind_.name(), kind_.level()), Gains::Hidden);
    fitLabels(firstOfFoot_);
    addDescription();
}

void UnitCard::showOffer() {
    showKind(fmt::format("是否升级{}到{}级 ?", kind_.name(), kind_.level() + 1), Gains::Shown);

    const Price cost = kind_.researchPrice();
    setText(foot(kResearchCost), cost.amount);
    if (isTroop() && !cost.isAffordable()) foot(kResearchCost)->setColor(kRed);
    setText(foot(kResearchTime), getTimeString(kind_.current("upgrade_time")));

    // Shows the whole foot except the description box, which is number 4 for troops and 6 for
    // spells.
    for (int number = 0; number < kOfferFootSize; ++number) foot(number)->setVisible(number != descriptionBox());
    fitLabels(firstOfFoot_ + kResearchCost + 1);
}

void UnitCard::showProgress(const std::string& timeLeft, int gems) {
    showKind(fmt::format("快速完成{}到{}级 ?", kind_.name(), kind_.level() + 1), Gains::Shown);

    setText(foot(kTimeCaption), "时间:");
    setText(foot(kTimeLeft), timeLeft);
    setText(foot(kFinishCaption), "快速完成");
    setText(foot(kFinishPrice), gems);
    if (isTroop() && isSmallScreen()) {
        foot(kFinishPrice)->setScale(1 / hub().getAndroidscaleX(), 1 / hub().getAndroidscaleY());
    }
}

void UnitCard::showKind(const std::string& title, Gains gains) {
    addPicture(&content_, kind_.portraitPicture(), 0.24f, 0.55f);
    setText(content_.child(kTitle), title);
    for (int number = 0; number < statistics_; ++number) showStatistic(number, gains);
    for (int row = 0; row < rows_; ++row) {
        setText(content_.child(firstHeader_ + row), kind_.family->headers[row]);
        setText(content_.child(firstValue_ + row), kind_.family->properties[row](kind_));
    }
}

// With levels worth 40 now, 50 next and 100 at the top, the line ends in "40+10" and the bars
// compare 40 and 50 with 100. Shown gains need a next level to exist in the configuration.
void UnitCard::showStatistic(int number, Gains gains) {
    const UnitFamily::Statistic& statistic = kind_.family->statistics[number];
    // Healing is configured as negative damage.
    const auto at = [&](int level) { return std::abs(kind_.valueAt(level, statistic.key).asInt()); };
    const int current = at(kind_.level()), highest = at(kind_.maxLevel());
    const int nextBar = firstBar_ + 2 * number;

    std::string line = statistic.prefix + std::to_string(current);
    content_.child(nextBar + 1)->setScaleX(barScale(current, highest));
    if (gains == Gains::Shown) {
        const int next = at(kind_.level() + 1);
        line += fmt::format("+{}", next - current);
        content_.child(nextBar)->setScaleX(barScale(next, highest));
    }
    setText(content_.child(kFirstLine + number), line);
}

void UnitCard::addDescription() {
    const Size box{content_.width() * 0.9f, content_.height() * 0.2f};
    SystemLabel* text = foot(descriptionBox())->addChild(create_auto(kind_.description(), getlableSize(20), box));
    text->setColor(kBlack);
    text->setAnchor({0, 1});
    text->parent()->setVisible(true);
    if (!isSmallScreen()) return;
    // Placed by the full font size, so this must come before the font shrinks to 0.8 of it.
    text->setY(text->fontSize());
    text->setFontSize(text->fontSize() * 0.8f);
}

void UnitCard::fitLabels(int endTag) {
    if (!isTroop()) return;
    for (int tag = kTitle; tag < endTag; ++tag) {
        // Bars and other widgets that are not labels give null here and are skipped.
        if (Label* label = content_.child<Label>(tag)) fitSmallScreen(label);
    }
}

Node* UnitCard::foot(int number) const { return content_.child(firstOfFoot_ + number); }
