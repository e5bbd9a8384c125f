/*
 * Builds a strip of overlapping cards from the milestone lists in `signIn()`. The layer measures
 * the card picture once and hands the table its cell size, spacing and count; a cell is then
 * filled from the list at its index. The calendar reply must have been read before, since the
 * count is taken at construction.
 */
#include "economy/rewards/ContinuousSignRulesTips.h"

#include "Engine.h"
#include "dialog/MyTableView.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/rewards/SignSpace.h"

using namespace engine;

namespace {

constexpr char kCard[] = "Check_01.png";
constexpr float kOverlap = 0.2f, kLinePitch = 30;

// Passes a size through the point mapping of `signSpace`, so that cells and the strip's area
// stretch like positions do.
Size stretched(Size size) {
    const Vec2 corner = signSpace::point(size.width, size.height);
    return {corner.x, corner.y};
}

}  // namespace

bool SignRulesTipNode::init(int index) {
    signSpace::scaled(this);
    Sprite* card = addChild(Sprite::create(kCard));
    card->setAnchor({0, 0});
    setSize(card->size());
    // An index past the list still gives a valid, blank card.
    if (index >= std::ssize(signIn().getRewardInfo())) return true;

    Vec2 position = size().at(0.15f, 0.7f);
    for (const DailySignReward& reward : signIn().getRewardInfo()[index]) {
        SystemLabel* line = card->addAt(SystemLabel::create(reward.text, 15), position);
        line->setAnchor({0, 0});
        line->setColor(kYellow);
        position.y -= kLinePitch;
    }
    if (index > 0) {
        Sprite* connector = Sprite::create("Check_010.png");
        card->addAt(connector, {connector->width() / 4, height() / 2});
    }
    return true;
}

ContinuousSignRulesTips::ContinuousSignRulesTips() {
    const Size card = stretched(Sprite::create(kCard)->size());
    addChild(make<MyTableView<SignRulesTipNode>>(
        TableViewAttribute{.tableViewSize = stretched({520, 200}),
                           .tableViewPos = signSpace::point(210, 80),
                           .cellSize = card,
                           .cellSpacing = static_cast<int>(-kOverlap * card.width),
                           .cellSum = static_cast<int>(signIn().getRewardInfo().size())}));
}
