/*
 * Lays out the achievement rows, claimable ones on top, and carries a claim from button to reply.
 * Rows are found by tag, which is also the index into the hub's list, so moving a row changes its
 * position and nothing else. A tapped index stays in `claimsUnderWay_` until the reply fails or
 * the row has been redrawn, which keeps its button disabled in between. The reply is credited even
 * if the panel has closed.
 */
#include "economy/rewards/LumoBuildArchivement.h"

#include <algorithm>
#include <numeric>

#include "Engine.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/rewards/Claims.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

// The stars take the tags 3, 4 and 5, reached by adding the star's number to `kFirstStar`.
enum RowTag { kBar = 2, kFirstStar, kProgress = 8, kIcon, kGoal, kExperience, kGems, kCompleteMark, kMenu };
constexpr int kStars = 3, kClaimButton = 0;
constexpr int kTouchPriority = 10;

bool isClaimable(int index) { return hub().achievementVector[index].state == kGoalClaimable; }

}  // namespace

void LumoBuildArchivement::setUp(const Rect& visibleArea) {
    // A row needs both an entry and an icon, so the shorter list decides: 40 entries with 38 icons
    // give 38 rows.
    rowCount_ = static_cast<int>(std::min(hub().achievementVector.size(), GameConstants::AchievementIcons.size()));
    scroller_.area = visibleArea;
    scroller_.limit = 3 * windowSize().height;
    setOrder();
    reset();
    listenForTouches(kTouchPriority, Swallow::Yes);
}

void LumoBuildArchivement::setOrder() {
    std::vector<int> order(rowCount_);
    std::iota(order.begin(), order.end(), 0);
    // Stable, so both groups keep the list's order: with 2 and 4 claimable out of five, the order
    // is 2, 4, 0, 1, 3.
    std::ranges::stable_partition(order, isClaimable);

    // All positions are read before a row moves; otherwise a later row would pick up a place that
    // had already been reassigned.
    std::vector<Vec2> slots;
    for (int index = 0; index < rowCount_; ++index) slots.push_back(child(index)->position());
    for (int slot = 0; slot < rowCount_; ++slot) {
        logDebug("order = {},", order[slot]);
        child(order[slot])->setPosition(slots[slot]);
    }
}

void LumoBuildArchivement::reset() {
    for (int index = 0; index < rowCount_; ++index) {
        Node* row = child(index);
        // Adds a new sprite at each call, so this belongs to the one-time setup and not to
        // `fillRow`, which runs again after a claim.
        row->child(kIcon)->addChild(Sprite::create(GameConstants::AchievementIcons[index]));
        // Keeps buttons that have been scrolled out of the visible part from taking touches.
        row->child<Menu>(kMenu)->limitTouchesTo(scroller_.area);
        for (int label : {kProgress, kGoal, kExperience, kGems}) fitSmallScreen(row->child(label));
        fillRow(row);
    }
    tutorial().exctrueScript("achievement");
}

void LumoBuildArchivement::fillRow(Node* row) {
    const struct_achievement& entry = hub().achievementVector[row->tag()];
    // Points may exceed the goal, and the cap keeps the bar within its frame.
    row->child(kBar)->setScaleX(std::min(barScale(entry.cur_point, entry.finish_point), 1.0f));
    setText(row->child(kProgress), fmt::format("{}/{}", entry.cur_point, entry.finish_point));
    for (int star = 0; star < kStars; ++star) row->child(kFirstStar + star)->setVisible(star < entry.stars);
    setText(row->child(kGoal), entry.info);
    setText(row->child(kExperience), fmt::format("{}x", entry.exp));
    setText(row->child(kGems), fmt::format("{}x", entry.gem));
    row->child(kCompleteMark)->setVisible(entry.state == kGoalDone || entry.stars == kStars);
    updateClaimButton(row->tag());
}

void LumoBuildArchivement::updateClaimButton(int index) {
    find<MenuItem>({index, kMenu, kClaimButton})->setEnabled(isClaimable(index) && !claimsUnderWay_.contains(index));
}

void LumoBuildArchivement::touchMoved(const Touch& touch) {
    if (!scroller_.drag(this, touch)) return;
    // The buttons are set anew from the entries, and the set of open claims stops this from
    // reviving one that awaits its reply.
    for (int index = 0; index < rowCount_; ++index) updateClaimButton(index);
}

void LumoBuildArchivement::MenuReceiveClicked(Node* sender) {
    // The button sits in a menu and the menu in the row, hence two steps up to the tag.
    const int index = sender->parent()->parent()->tag();
    static_cast<MenuItem*>(sender)->setEnabled(false);
    if (index >= rowCount_ || tutorial().blocksIndex(index)) return;

    claimsUnderWay_.insert(index);
    const Weak<LumoBuildArchivement> panel = this;
    // The server counts achievements from 1, so index 0 is sent as 1 and its award comes back
    // under the key "1".
    hub().requestServerData_achievement([=](const Json& reply) { onResolveAchievement(panel, index, reply); },
                                        index + 1);
}

void LumoBuildArchivement::onResolveAchievement(LumoBuildArchivement* panel, int index, const Json& reply) {
    const Json& nextTier = reply["data"]["award"][std::to_string(index + 1)];
    // A reply without a next tier for this achievement is handled as a refusal: nothing is
    // credited and the index is released.
    if (nextTier.empty() || index >= std::ssize(hub().achievementVector)) {
        if (panel) panel->claimsUnderWay_.erase(index);
        return showWarning(replyMessage(reply));
    }

    Node* row = panel ? panel->child(index) : nullptr;
    struct_achievement& entry = hub().achievementVector[index];
    // Must precede the update of the entry, which still holds the amounts of the claimed tier
    // here; afterwards the next tier's would be paid.
    payClaim(row, entry.exp, entry.gem);
    DataManager::getAchievement(entry, nextTier);
    hub().refeshAchiTask(reply);
    if (row) flipRow(row, {panel, &LumoBuildArchivement::getNewArchiveData});
}

void LumoBuildArchivement::getNewArchiveData(Node* row) {
    // Released before `fillRow`, because that sets the button and would leave it disabled even if
    // the next tier is claimable already.
    claimsUnderWay_.erase(row->tag());
    fillRow(row);
    panelHost().UpdatePlayInfo();
}
