/*
 * Shows the action buttons for the selected object and carries out the one that is pressed.
 * creatMenu asks actionsFor which buttons apply, builds them and slides them in; touches then mark
 * a button, and lifting the finger on it leads through callBackMenu to perform. A row leaves in
 * two stages: sendRowOut animates it and, after the slide, runs a step that removes it or builds
 * the next. The selected object can change or vanish in between, so it is checked again at each
 * stage.
 */
#include "building/BuildHandleLayer.h"

#include <algorithm>

#include "Engine.h"
#include "GemPrices.h"
#include "building/SelectedBuilding.h"
#include "data/DataManager.h"
#include "data/GameTimer.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/Price.h"
#include "economy/shop/resourceFunction.h"
#include "map/UiListenLayer.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr float kSlideTime = 0.2f;
constexpr float kPressedScale = 0.95f;
constexpr int kCountdownTag = 1;

// In fractions of the window. The first button's place goes by the length of the row.
constexpr float kFirstButtonX[] = {0.5f, 0.444f, 0.389f, 0.333f};
// The first places lie half a pitch apart, which keeps the row centred: three buttons stand at
// 0.389, 0.5 and 0.611.
constexpr float kPitch = 0.111f, kRowY = 0.08f, kArrowY = 0.225f;

Price upgradePrice(const TileMapSprite& building) {
    const bool oil = building.getSpriteDataFromUserData("build_resource").asString() == "oil";
    // The cost is that of the next level, which is why actionsFor offers an upgrade only below the
    // highest one. A resource other than "oil" counts as iron.
    return {building.getSpriteNextLvDataFromUserData("build_cost").asInt(),
            oil ? ResourceType::Oil : ResourceType::Iron};
}

Price clearingPrice(const TileMapSprite& obstacle) {
    // The default is the reverse of upgradePrice: a resource other than "iron" counts as oil.
    const bool iron = obstacle.getSpriteDataFromUserData("clean_resource").asString() == "iron";
    return {obstacle.getSpriteDataFromUserData("clean_cost").asInt(), iron ? ResourceType::Iron : ResourceType::Oil};
}

// Goes by the time left at the moment of the call. The label keeps the price from when the row was
// built, while perform works it out again, so the two can differ.
Price finishPrice(const GameTimer& countdown) { return {getGamfromTime(countdown.getTime()), ResourceType::Gem}; }

void pay(Price price, TileMapSprite& object, NorlmalResourceFunction deed) {
    spending().executeCostResource(price.amount, price.currency, &object, deed);
}

bool isObstacle(const TileMapSprite& object) { return object.getSpriteModelType() == "block"; }

void showUpgradePrice(Node* button, Price price) {
    Label* amount = place(button, getNumberLable(std::to_string(price.amount)), 0.72f, 0.84f);
    // Anchored at its right edge, so a longer number grows to the left, away from the resource
    // icon.
    amount->setAnchor({1, 0.5f});
    if (!price.isAffordable()) amount->setColor(kRed);
    addPicture(button, price.icon(), 0.82f, 0.8f)->setScale(0.4f);
}

void showClearingPrice(Node* button, Price price) {
    place(button, getNameLable(std::to_string(price.amount)), 0.72f, 0.84f)->setAnchor({1, 0.5f});
    addPicture(button, price.icon(), 0.84f, 0.84f)->setScale(0.4f);
}

void showFinishPrice(Node* button, Price price) {
    Label* amount = place(button, getNameLable(std::to_string(price.amount)), 0.5f, 0.84f);
    if (!price.isAffordable()) amount->setColor(kRed);
}

/// Null when troops may be asked for.
GameTimer* showRequestCountdown(Node* button) {
    const int wait = hub().getClan_request_time();
    // No wait is left, so the button gets neither tint nor countdown.
    if (wait <= 0) return nullptr;

    GameTimer* countdown = GameTimer::create();
    countdown->startwithFunc(wait, {});
    countdown->setBarVisible(false);
    countdown->setLableColor(kRed);
    button->setColor(kDisabledTint);
    // The countdown also serves as a flag: askForClanTroops refuses a request as long as it
    // exists.
    return button->addAt(countdown, {button->width() / 2, 60}, 0, kCountdownTag);
}

/// Opacity does not reach a node's children by itself.
void fade(Node* node, Action* (*makeFade)(float)) {
    node->runAction(makeFade(kSlideTime));
    for (Node* child : node->children()) fade(child, makeFade);
}

void openClanWindow() {
    // A player without a clan gets the pages for finding or founding one; a member gets only the
    // page of the clan.
    if (hub().getClanId() == kNoClan) return panelHost().addlimitLayer("推荐军团", "建立军团", "寻找军团");
    panelHost().addlimitLayer("我的军团", "none", "none", hub().getClanFlag());
}

/// The HUD can open a panel over the row. The tutorial's arrow counts as a panel too, but covers nothing.
bool isCovered() { return panelHost().hasOpenPanel() && !panelHost().popup(LumoBuildLayer::kArrow); }

/// Only the row knows where a button stands, so its arrow replaces the script's.
void pointAtIfAwaited(BuildMenuAction action, float x) {
    // Acts only when the tutorial is waiting for a press in this menu and this is the button it
    // waits for.
    if (!tutorial().pointsAt(GameScript::kActionMenu) || static_cast<int>(action) != tutorial().shiledIndex) return;
    panelHost().removeIndicatorLayer();
    panelHost().addIndicatorLayer({.x = x, .y = kArrowY});
}

}  // namespace

void BuildHandleLayer::setMenuObject(TileMapSprite* object) { menuObject_ = object; }

void BuildHandleLayer::creatMenu() {
    // After resetMenu this runs once the old row has slid out, and the selected object may be gone
    // by then.
    if (!tileMapSprite) return;

    dropButtons();
    for (const BuildMenuAction action : actionsFor(*tileMapSprite)) addButton(action);
    // Comes after the loop, because the place of the first button depends on how many there are.
    bringRowIn();
    menuShown_ = true;
    leaving_ = false;
    // Registers once and keeps listening between rows. With no buttons, touchBegan returns false
    // and does not claim the touch.
    if (!isTouchEnabled()) listenForTouches(kMenuPriority, Swallow::Yes);
}

void BuildHandleLayer::addButton(BuildMenuAction action) {
    Sprite* button = addChild(Sprite::create(buttonPictureOf(action)));
    // pressed_ points into this vector, and growth can move its elements. dropButtons has cleared
    // the pointer before a row is built.
    buttons_.push_back({button, action});

    const TileMapSprite& object = *tileMapSprite;
    using enum BuildMenuAction;
    if (action == Upgrade) showUpgradePrice(button, upgradePrice(object));
    // The timer can be dereferenced because actionsFor offers this button only when there is one.
    if (action == FinishWithGems) showFinishPrice(button, finishPrice(*object.getUpgradeTimer()));
    // Scenery other than obstacles gets no price here; perform asks a question about it instead of
    // charging.
    if (action == Remove && isObstacle(object)) showClearingPrice(button, clearingPrice(object));
    if (action == AskClanTroops) requestCountdown_ = showRequestCountdown(button);
}

void BuildHandleLayer::bringRowIn() {
    // Without this check the index below would be zero minus one, which wraps round to a huge
    // unsigned value.
    if (buttons_.empty()) return;

    // Rows of more than four also start at 0.333 and grow to the right: the fifth button stands at
    // 0.777.
    float x = kFirstButtonX[std::min(buttons_.size(), std::size(kFirstButtonX)) - 1];
    for (const Button& button : buttons_) {
        button.sprite->setPosition(size().at(x, 0));
        // Rises from the bottom edge to its place and ends with a small dip of two units.
        button.sprite->runAction(act::sequence(
            {act::moveTo(kSlideTime, size().at(x, kRowY)), act::thereAndBack(act::moveBy(0.1f, {0, -2}))}));
        fade(button.sprite, act::fadeIn);
        pointAtIfAwaited(button.action, x);
        x += kPitch;
    }
}

void BuildHandleLayer::sendRowOut(Callback<void()> then) {
    releaseButton();
    // Blocks new presses during the slide. It stays set after the row has gone, until creatMenu
    // clears it.
    leaving_ = true;
    for (const Button& button : buttons_) {
        // Stops a slide-in that is still running, which would otherwise pull the button back up.
        button.sprite->stopAllActions();
        button.sprite->runAction(act::moveTo(kSlideTime, {button.sprite->position().x, 0}));
        fade(button.sprite, act::fadeOut);
    }
    // The wait equals the slide time, so the next step finds the buttons already out of the way.
    runAction(act::sequence({act::delay(kSlideTime), act::call({this, [then] { then(); }})}));
}

void BuildHandleLayer::resetMenu() { sendRowOut({this, &BuildHandleLayer::creatMenu}); }

void BuildHandleLayer::closeMenu() {
    sendRowOut({this, &BuildHandleLayer::removeMenu});
    // A building that has just been bought stays selected until it is confirmed or cancelled.
    const TileMapSprite* selected = hub().getTouchSprite();
    // The selection is given up at once, before the row has finished sliding, while tileMapSprite
    // stays as it is.
    if (selected && !selected->isBeingPlaced()) hub().setTouchSprite(nullptr);
}

void BuildHandleLayer::removeMenu() {
    // The cast gives null under another kind of parent, and then nobody is told.
    if (auto* listener = dynamic_cast<UiListenLayer*>(parent())) listener->forgetShownBuilding();
    dropButtons();
    menuShown_ = false;
}

void BuildHandleLayer::dropButtons() {
    // Cleared before the vector, since it points at one of the elements.
    pressed_ = nullptr;
    requestCountdown_ = nullptr;
    buttons_.clear();
    removeAllChildren();
}

void BuildHandleLayer::callBackMenu(BuildMenuAction action) {
    if (!hub().getTouchSprite() || !tileMapSprite) return;
    // A press that the tutorial does not allow leaves the row open, so the player can try another
    // button.
    if (tutorial().blocksIn(GameScript::kActionMenu, static_cast<int>(action))) return;
    if (tutorial().pointsAt(GameScript::kActionMenu)) panelHost().removeIndicatorLayer();

    // The row outlives the work that it offers to cancel or to finish.
    const std::vector<BuildMenuAction> possible = actionsFor(*tileMapSprite);
    // The choices are worked out anew at the press. If the construction ended while the row was
    // up, CancelWork is no longer among them, and the press only closes the row.
    if (std::ranges::find(possible, action) != possible.end()) perform(action, *tileMapSprite);
    closeMenu();
}

void BuildHandleLayer::perform(BuildMenuAction action, TileMapSprite& object) {
    LumoBuildLayer& host = panelHost();
    switch (action) {
        using enum BuildMenuAction;
        case Info: return host.addDelegateLayer(true);
        case Upgrade:
            host.addDelegateLayer(false);
            // The script moves on after the upgrade panel has been opened.
            if (tutorial().isScriptRunning) tutorial().nextScript();
            return;
        case AskClanTroops: return askForClanTroops();
        case ClanWindow: return openClanWindow();
        case TrainTroops: return host.addBarracksLayer();
        case Spells: return host.addSkillLayer();
        case CancelWork: return host.addmessageLayer(Question::CancelConstruction);
        case FinishWithGems:
            return pay(finishPrice(*object.getUpgradeTimer()), object, NorlmalResourceFunction::FinishConstruction);
        case CollectIron:
        case CollectOil:
            // The producer is set apart from tileMapSprite and held weakly, so it may be unset or
            // gone.
            if (menuObject_) menuObject_->gainResource();
            return;
        case Remove:
            // A decoration is removed only after a question, while clearing an obstacle goes
            // straight to payment.
            if (!isObstacle(object)) return host.addmessageLayer(Question::RemoveDecoration);
            return pay(clearingPrice(object), object, NorlmalResourceFunction::ClearObstacle);
        // A laboratory or altar that is levelling up leads to the quick finish; otherwise its own
        // selection panel opens.
        case Laboratory: return object.isLvUping() ? host.addQuickFinshLayer() : host.addSelectUpgradeLayer();
        case HeroAltar: return object.isLvUping() ? host.addQuickFinshLayer() : host.addHeroAltarLayer();
    }
}

void BuildHandleLayer::askForClanTroops() {
    if (requestCountdown_) return showWarning("无法重复发送求援信息");

    // The message appears before the server has answered, whatever the reply will be.
    showWarning("求援信息已发出");
    hub().requestServerData_askArmy({this, &BuildHandleLayer::callbackArmy});
}

void BuildHandleLayer::callbackArmy(const Json& reply) {
    // A refused request leaves the stored waiting time alone. An accepted one shows on the button
    // only when the row is next built.
    if (isAccepted(reply)) hub().setclan_request(reply["data"]["clan_request_time"].asInt64());
}

bool BuildHandleLayer::Button::isUnder(const Touch& touch) const { return isOnUnscaled(*sprite, touch); }

bool BuildHandleLayer::touchBegan(const Touch& touch) {
    releaseButton();
    // A row on its way out or under a panel does not claim the touch.
    if (leaving_ || isCovered()) return false;

    const auto hit = std::ranges::find_if(buttons_, [&](const Button& button) { return button.isUnder(touch); });
    if (hit == buttons_.end()) return false;
    pressed_ = &*hit;
    pressed_->sprite->setScale(kPressedScale);
    return true;
}

void BuildHandleLayer::touchMoved(const Touch& touch) {
    // Sliding off gives the press up for good; coming back with the same finger does not restore
    // it.
    if (pressed_ && !pressed_->isUnder(touch)) releaseButton();
}

void BuildHandleLayer::touchEnded(const Touch& touch) {
    // Copied first, because releaseButton clears pressed_. The finger must still be on the button
    // for the action to run.
    const Button* button = pressed_;
    releaseButton();
    if (button && button->isUnder(touch)) callBackMenu(button->action);
}

void BuildHandleLayer::releaseButton() {
    if (pressed_) pressed_->sprite->setScale(1);
    pressed_ = nullptr;
}
