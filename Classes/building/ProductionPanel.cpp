/*
 * Runs the window that the producing buildings share; a Design and a few overrides fit it to one
 * building. build() creates the lasting nodes once, and start() draws the queue and hooks up the
 * building's listener and a one-second tick. redraw() rebuilds whatever depends on the queue,
 * while update() refreshes only the times, the gem price and what is visible. Purchases,
 * cancelling and quick finishing go out through the spending gate or the subclass, and the window
 * catches up when trainingCompleted is called.
 */
#include "building/ProductionPanel.h"

#include "Engine.h"
#include "GemPrices.h"
#include "ParticleSystemManager.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "data/GameTimer.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

enum Tag { kQueueRow = 10, kTimerGroup = 50, kGlow = 1999 };

constexpr int kRowZ = 10, kHeadTimerZ = 100, kGlowZ = 10000;
// Limits only what is drawn; later orders stay in the queue and still count in the totals.
constexpr int kMaxQueueSlots = 5;
constexpr float kTimerColumn = 0.87f;

SystemLabel* caption(std::string text, Color color = kBlack) {
    SystemLabel* label = getLable(std::move(text), getlableSize(25));
    label->setColor(color);
    return label;
}

/// True when there was one.
bool dismissShortfallDialog() {
    Node* dialog = panelHost().popup(LumoBuildLayer::kShortfall);
    if (dialog) dialog->removeFromParent();
    return dialog != nullptr;
}

}  // namespace

// --- Building ---

bool ProductionPanel::build() {
    if (!buildWindow(design_.titleY, {0.93f, 0.91f})) return false;

    // Must be known before the icons are made, because addKind uses it to tell unlocked kinds from
    // locked ones.
    producibleCount_ = design_.family->unlockedBy(building_->getSpriteLvDataFromUserData("can_produce"));
    for (int index = 0; index < design_.family->count(); ++index) addKind(index);

    addPicture(panel_, "queue_ground.png", 0.41f, 0.755f);
    queueRow_ = panel_->addChild(make<Node>(), kRowZ, kQueueRow);
    queueRow_->setSize(panel_->size());
    headTimerLabel_ = place(panel_, getNameLable(""), design_.headX, 0.71f, kHeadTimerZ);
    addTimerGroup();
    return true;
}

// With three kinds unlocked, indexes 0 to 2 get a price, 3 and later a lock message, and 0 to 3 an
// info button. The tag carries the index to armyInfo.
void ProductionPanel::addKind(int index) {
    const UnitKind kind{design_.family, index};
    Icon& icon = addIcon(kind, kind.iconPicture(), gridPlace(design_.firstIcon, design_.iconStep, index));

    if (index < producibleCount_) {
        addFoot(icon, getNameLable(std::to_string(kind.productionPrice().amount)), design_.foot);
    } else {
        icon.picture->setColor(kDisabledTint);
        // The level shown is the index plus one, which assumes that each level unlocks one more
        // kind in the family's order.
        lockMessages_.push_back(addReason(icon, fmt::format("{}{}级", design_.lockText, index + 1), design_.lockY));
    }

    // The kind that comes next can be read about already.
    if (index > producibleCount_) return;
    addButton(icon.picture, "info_0.png", "info_1.png", design_.infoButtonX, 0.82f, {this, &ProductionPanel::armyInfo})
        ->setTag(index);
}

// These parts share one node so that update() can hide them together when production is idle or
// stopped.
void ProductionPanel::addTimerGroup() {
    timerGroup_ = panel_->addChild(make<Node>(), kRowZ, kTimerGroup);
    timerGroup_->setSize(panel_->size());
    place(timerGroup_, caption("总时间:"), kTimerColumn, 0.82f);
    totalTimeLabel_ = place(timerGroup_, getPandelLable(""), kTimerColumn, design_.totalTimeY);
    place(timerGroup_, caption("快速建造:"), kTimerColumn, design_.quickCaptionY);

    quickButton_ = addPicture(timerGroup_, GameConstants::SpeedUpButtonPictures[0], kTimerColumn, design_.quickButtonY);
    quickPriceLabel_ = place(quickButton_, design_.quickPriceLabel(""), 0.4f, 0.5f);
    // The effect may be missing, so here and in enableQuickFinish the glow is tested before use.
    if (Node* glow = addLoopingEffect(quickButton_, "ann1", quickButton_->size().center(), kGlowZ)) {
        glow->setTag(kGlow);
        if (isSmallScreen()) glow->setScale(0.5f);
    }
}

// Needs the nodes from build(). The first call draws the window at once instead of waiting for a
// unit to finish.
void ProductionPanel::start() {
    trainingCompleted();
    building_->setTrainingListener({this, &ProductionPanel::trainingCompleted});
    schedule(&ProductionPanel::update, 1.0f);
}

// --- Showing the queue ---

void ProductionPanel::redraw() {
    const Load now = load();
    const bool busy = !queue().empty();

    queueRow_->removeAllChildren();
    drawIcons(now);
    drawSlots();
    if (busy) drawTotal(now);
    titleLabel_->setText(buildingName() + (busy ? fmt::format("({}/{})", now.queued, now.queueLimit) : ""));
    // Finishing everything at once needs room for everything: a total of 5 with a capacity of 5
    // enables the button, a total of 6 does not.
    enableQuickFinish(busy && now.total() <= now.capacity);
    update();
}

void ProductionPanel::drawIcons(const Load& load) {
    // Locked kinds are left out, as they have no price label and keep their grey tint. A red price
    // does not block the icon; only a lack of room does.
    for (Icon& icon : std::span(icons_).first(producibleCount_)) {
        icon.selectable = hasRoomFor(icon.kind, load);
        icon.picture->setColor(icon.selectable ? kWhite : kDisabledTint);
        icon.price->setColor(icon.kind.productionPrice().isAffordable() ? kWhite : kRed);
    }
}

// The first order stands at headX and later ones go to its left: with a step of 0.1 from 0.695,
// the next is at 0.595.
void ProductionPanel::drawSlots() {
    const auto& [normal, pressed] = GameConstants::ReduceButtonPictures;
    int drawn = 0;
    for (int entry = 0; entry < std::min<int>(queue().size(), kMaxQueueSlots); ++entry) {
        const struct_TrainingSomeType& order = queue()[entry];
        const UnitKind kind{design_.family, design_.family->indexOf(order.name)};
        // Comparing the id with the name catches an order that the family does not know. Skipped
        // orders leave no gap, because `drawn` moves on only for slots that are shown.
        if (kind.id() != order.name || kind.index >= producibleCount_) continue;

        Sprite* slot = addPicture(queueRow_, kind.slotPicture(), design_.headX - design_.slotStep * drawn++, 0.755f);
        place(slot, getNameLable(fmt::format("x{}", order.count)), design_.slotCount.x, design_.slotCount.y);
        // The tag is the position in the queue, not the slot, since the two differ once an order
        // has been skipped.
        addButton(slot, normal, pressed, 0.9f, 0.9f, {this, &ProductionPanel::cancelTrain})->setTag(entry);
    }
}

// Black means room is left and red means too much; exactly full takes the colour that the design
// chooses.
void ProductionPanel::drawTotal(const Load& load) {
    Color color = load.total() < load.capacity ? kBlack : kRed;
    if (load.total() == load.capacity) color = design_.justFullColor;
    const std::string text = fmt::format("{}{}/{}", design_.totalText, load.total(), load.capacity);
    place(queueRow_, caption(text, color), 0.5f, design_.totalY);
}

void ProductionPanel::enableQuickFinish(bool enabled) {
    quickEnabled_ = enabled;
    quickButton_->setColor(enabled ? kWhite : kDisabledTint);
    if (Node* glow = quickButton_->child(kGlow)) glow->setVisible(enabled);
}

// A queue without a countdown counts as stopped: the head then reads "stop", and the total time
// and the quick button are hidden. The label is also set to "stop" when the queue is empty, but it
// is invisible then.
void ProductionPanel::update() {
    const bool busy = !queue().empty();
    const GameTimer* timer = building_->getTimer();
    const Label* countdown = timer ? timer->getLabelTTF() : nullptr;
    stopped_ = busy && !countdown;

    headTimerLabel_->setVisible(busy);
    headTimerLabel_->setText(countdown ? countdown->text() : "stop");
    timerGroup_->setVisible(busy && !stopped_);
    totalTimeLabel_->setText(GameTimer::getTimeToString(timeToFinish()));
    setText(quickPriceLabel_, getGamfromTime(timeToFinish()));
}

// --- Touches ---

bool ProductionPanel::touchBegan(const Touch& touch) {
    // The base class handles the icons; this class adds only the quick button, so each touch
    // method has to pass the touch on.
    UnitWindow::touchBegan(touch);
    pressQuickButton(quickEnabled_ && isOnUnscaled(*quickButton_, touch));
    return true;
}

void ProductionPanel::touchMoved(const Touch& touch) {
    UnitWindow::touchMoved(touch);
    // Leaving the button cancels the press, and returning with the finger down does not restore
    // it.
    if (!isOnUnscaled(*quickButton_, touch)) pressQuickButton(false);
}

void ProductionPanel::touchEnded(const Touch& touch) {
    UnitWindow::touchEnded(touch);
    // The queue may have run out under the finger.
    const bool finish = quickPressed_ && quickEnabled_ && isOnUnscaled(*quickButton_, touch);
    pressQuickButton(false);
    // If the shortfall dialog is open, this tap only closes it; finishing takes another tap.
    if (finish && !dismissShortfallDialog()) quickFinish();
}

void ProductionPanel::touchCancelled(const Touch& touch) {
    UnitWindow::touchCancelled(touch);
    pressQuickButton(false);
}

void ProductionPanel::pressQuickButton(bool pressed) {
    quickPressed_ = pressed;
    quickButton_->setScale(pressed ? kPressedScale : 1);
}

// --- Buttons ---

void ProductionPanel::buy(const UnitKind& kind) {
    const Price price = kind.productionPrice();
    spending().executeCostResource(price.amount, price.currency, building_, kind.family->produceAction,
                                   Json(kind.id(), 0));
}

void ProductionPanel::quickFinish() {
    // Closing empties the popup container, so it must come before the gate can offer gems there.
    panelHost().removeBarracksLayer();
    // The price is worked out again at this moment, so it follows the time left now and not the
    // label's last tick.
    spending().executeCostResource(getGamfromTime(timeToFinish()), ResourceType::Gem, building_,
                                   design_.family->finishAction);
    deselectBuilding();
}

void ProductionPanel::armyInfo(Node* sender) {
    // As with the quick button, a tap while the shortfall dialog is open only dismisses it.
    if (!dismissShortfallDialog()) openInfo(sender->tag());
}

void ProductionPanel::cancelTrain(Node* sender) {
    hub().playEffect("building_click");
    // The queue may have become shorter since the button was drawn, so the position is checked
    // before use. The order is passed on by name, not by position.
    if (sender->tag() < std::ssize(queue())) cancel(queue()[sender->tag()].name);
}

void ProductionPanel::closedLayer() {
    panelHost().removeBarracksLayer();
    deselectBuilding();
}
