/*
 * Builds a strip of cards, selects one on a tap and scrolls sideways on a drag. The whole layer
 * moves when the strip scrolls, so hit tests add its x position to that of the card. The selection
 * goes to the hub as an index that runs through troops, spells and the clan card in turn. In the
 * other direction, updateDate() reads the hub and refreshes the count and colour of the selected
 * card.
 */
#include "economy/hud/FightLayer.h"

#include <algorithm>

#include "actions/Actions.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/hud/BattleWidgets.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr const char* kSheets[] = {"Public_pictures/Ui_PublicPictures.plist", "Public_pictures/Ui_Articledrag.plist",
                                   "Public_pictures/Build_camp.plist"};
constexpr int kSlots = 15, kSlotsInView = 8;
constexpr int kFrame = 2;
constexpr Color kSpent{128, 128, 128};

// In shares of the window.
constexpr float kFirstSlotX = 0.067f, kSlotPitch = 0.115f, kSlotY = 0.125f;
// At full scroll the last slot stands about where the eighth did: 0.067 + 14 * 0.115 - 0.792 =
// 0.885, against 0.067 + 7 * 0.115 = 0.872.
constexpr float kHiddenLength = 0.792f, kOverscroll = 0.1f;

constexpr float kFlingReach = 10, kSettleSeconds = 0.4f;
/// The tutorial's arrow is done with once this card has been chosen.
constexpr int kTutorialCard = 1;

/// Null for the clan card and beyond.
const struct_TrainingSomeType* entryOf(size_t index) {
    if (index < hub().armyVector.size()) return &hub().armyVector[index];
    // What is left is an index into the spells. With 4 troops and 2 spells, index 5 becomes spell
    // 1, and index 6 becomes 2, past the end, which is the clan card.
    index -= hub().armyVector.size();
    return index < hub().magicVector.size() ? &hub().magicVector[index] : nullptr;
}

}  // namespace

bool FightLayer::init() {
    hub().setSelectSoldierIndex(0);
    hub().setFightLayer(this);
    // Kept from the start of the battle, so the clan card still counts as a card when the hub
    // reports that the clan's troops are gone.
    hasClanArmy_ = hub().getIsHasClanArmy();
    for (const char* sheet : kSheets) SpriteFrame::loadSheet(sheet);
    hub().registerNotification({this, &FightLayer::updateDate}, "battle_map_fight_listener");

    Sprite* bar = addPicture(this, "t_tiao.png", -0.2f, 0.128f);
    bar->setAnchor({0, 0.5f});
    bar->setScaleX(2);
    for (int index = 0; index < kSlots; ++index) addSlot(index);
    showFrame(selectedIndex_, true);

    // In window coordinates: it is compared with the touch itself and does not scroll with the
    // cards.
    stripRect_ = {size().at(0.03f, 0.01f), {0.98f * width(), 0.3f * height()}};
    isScrollable_ = cardCount() > kSlotsInView;
    minPositionX_ = -kHiddenLength * width();
    listenForTouches(0, Swallow::No);
    return true;
}

int FightLayer::cardCount() const {
    return static_cast<int>(hub().armyVector.size() + hub().magicVector.size()) + (hasClanArmy_ ? 1 : 0);
}

void FightLayer::addSlot(int index) {
    const float x = kFirstSlotX + kSlotPitch * index;
    addPicture(this, "c_t.png", x, kSlotY);
    // The empty slot picture is drawn for all fifteen positions, even where no card follows.
    if (index >= cardCount()) return;

    const struct_TrainingSomeType* entry = entryOf(index);
    Sprite* card = entry ? createUnitCard(*entry) : Sprite::create(kClanTroopsCard);
    if (!card) return;
    place(this, card, x, kSlotY, 0, index);
    if (entry && entry->count == 0) card->setColor(kSpent);
    addPicture(card, "t_kuang.png", 0, 0, 0, kFrame)->setAnchor({0, 0});
    showFrame(index, false);
}

void FightLayer::showFrame(int index, bool shown) {
    if (Node* frame = find({index, kFrame})) frame->setVisible(shown);
}

void FightLayer::updateDate() {
    Node* card = child(selectedIndex_);
    if (!card) return;
    const struct_TrainingSomeType* entry = entryOf(selectedIndex_);
    if (entry) showCountOnCard(card, entry->count);
    // A hero's drop is announced too, while the clan card may still be the selected one.
    if (entry ? entry->count == 0 : !hub().getIsHasClanArmy()) card->setColor(kSpent);
}

// The area is larger than the card: 0.7 of its width to either side of its position, a full height
// below and half a height above. Where two areas overlap, the lower index wins.
int FightLayer::cardAt(Vec2 onScreen) const {
    for (int index = 0; index < cardCount(); ++index) {
        const Node* card = child(index);
        if (!card) continue;
        const Vec2 corner = card->position() + Vec2{position().x, 0} - card->size().at(0.7f, 1);
        if (Rect(corner, {1.4f * card->width(), 1.5f * card->height()}).contains(onScreen)) return index;
    }
    return -1;
}

bool FightLayer::touchBegan(const Touch& touch) {
    if (hub().getisShowHeroTableView() || !stripRect_.contains(touch.location)) return true;
    const int index = cardAt(touch.location);
    if (index < 0) return true;

    if (hub().getIstutoral()) {
        // In the tutorial a tap counts only while the script waits for it, and only on the card
        // the arrow points to.
        if (!tutorial().isWaitArrowTap || selectedIndex_ == kTutorialCard || index != tutorial().shiledIndex)
            return true;
        panelHost().removeIndicatorLayer();
        tutorial().nextScript();
    }
    select(index);
    return true;
}

void FightLayer::select(int index) {
    // Tapping the selected card again tells the hub nothing.
    if (index == selectedIndex_) return;
    showFrame(std::exchange(selectedIndex_, index), false);
    showFrame(index, true);
    if (index == kTutorialCard) tutorial().isWaitArrowTap = false;
    hub().setSelectSoldierIndex(index);
    hub().setbattleArm(index, false);
}

void FightLayer::touchMoved(const Touch& touch) {
    // Recorded before the checks, so the last movement counts even when the finger has left the
    // strip.
    flingSpeed_ = kFlingReach * touch.delta().x;
    if (!isScrollable_ || hub().getisShowHeroTableView() || !stripRect_.contains(touch.location)) return;
    isDragging_ = true;
    const float slack = kOverscroll * width();
    setX(std::clamp(position().x + touch.delta().x, minPositionX_ - slack, slack));
}

void FightLayer::touchEnded(const Touch&) {
    if (!std::exchange(isDragging_, false)) return;
    // A last movement of -12 carries the strip 120 further left. The clamp also brings back
    // whatever was pulled past either end.
    const float rest = std::clamp(position().x + flingSpeed_, minPositionX_, 0.0f);
    runAction(act::sineOut(act::moveTo(kSettleSeconds, {rest, position().y})));
}
