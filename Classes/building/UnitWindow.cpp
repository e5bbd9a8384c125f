/*
 * Builds the frame shared by the unit panels and turns touches on their icons into choices.
 * buildWindow() comes first, since it sets the building and the panel picture that the other
 * methods hang their nodes on; addIcon() then fills the list that touches are tested against. A
 * touch goes through press() to letGo(), and choose(), left to the derived class, runs only if the
 * finger is still on the icon when it lifts.
 */
#include "building/UnitWindow.h"

#include "Engine.h"
#include "building/SelectedBuilding.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {
constexpr int kTouchPriority = kMenuPriority + 1;  // right behind the window's own buttons
constexpr int kIconsInRow = 5;
}  // namespace

UnitWindow::UnitWindow() = default;
UnitWindow::~UnitWindow() = default;

bool UnitWindow::buildWindow(float titleY, Vec2 closeButton) {
    if (!tileMapSprite) return false;
    // Taken before anything is drawn, because buildingName() reads the title from it.
    building_ = tileMapSprite.get();

    panel_ = addPicture(this, GameConstants::Background1Picture, 0.5f, 0.5f);
    addPicture(panel_, "Public_pictures/menu_background_0.png", 0.5f, titleY);
    titleLabel_ = place(panel_, getLable(buildingName(), 35), 0.5f, titleY);
    addButton(panel_, GameConstants::ExitButton0Picture, GameConstants::ExitButton1Picture, closeButton.x,
              closeButton.y, {this, &UnitWindow::closedLayer});
    listenForTouches(kTouchPriority, Swallow::Yes);
    return true;
}

// Index 7 is column 7 % 5 = 2 of row 7 / 5 = 1, so it stands at first plus two steps in x and one
// in y.
Vec2 UnitWindow::gridPlace(Vec2 first, Vec2 step, int index) {
    const int column = index % kIconsInRow, row = index / kIconsInRow;
    return {first.x + step.x * column, first.y + step.y * row};
}

UnitWindow::Icon& UnitWindow::addIcon(UnitKind kind, const std::string& picture, Vec2 at) {
    return icons_.emplace_back(Icon{kind, addPicture(panel_, picture, at.x, at.y)});
}

void UnitWindow::addFoot(Icon& icon, Label* price, const Foot& foot) {
    addPicture(icon.picture, icon.kind.badgePicture(), foot.badgeX, 0.07f)->setAnchor({1, 0});

    Sprite* currency = addPicture(icon.picture, icon.kind.productionPrice().icon(), 0.02f, 0.04f);
    currency->setAnchor({0, 0});
    currency->setScale(foot.currencyScale);

    icon.price = place(icon.picture, price, foot.price.x, foot.price.y);
    icon.price->setAnchor({0, 0});
}

SystemLabel* UnitWindow::addReason(const Icon& icon, const std::string& reason, float y) {
    const Size box{icon.picture->width() * 0.8f, icon.picture->height() * 0.75f};
    SystemLabel* label = place(icon.picture, create_auto(reason, getlableSize(25), box), 0.5f, y);
    label->setOutline(kTextRim);
    return label;
}

std::string UnitWindow::buildingName() const {
    return getDataName(building_->getSpriteDataFromUserData("sign").asInt());
}

void UnitWindow::deselectBuilding() {
    tileMapSprite = nullptr;
    hub().setTouchSprite(nullptr);
}

bool UnitWindow::touchBegan(const Touch& touch) {
    // A press still held from an earlier touch is undone first, so that two icons are never shrunk
    // at once.
    letGo();
    for (int index = 0; index < std::ssize(icons_); ++index) {
        if (!icons_[index].selectable || !isOnUnscaled(*icons_[index].picture, touch)) continue;
        press(index);
        break;
    }
    return holding_;
}

void UnitWindow::touchMoved(const Touch& touch) {
    if (!isOnUnscaled(*icons_[selectedIndex_].picture, touch)) letGo();
}

void UnitWindow::touchEnded(const Touch& touch) {
    // Worked out before letGo(), which clears holding_. A finger that left the icon and came back
    // chooses nothing, since touchMoved() has already let go.
    const bool chosen = holding_ && isOnUnscaled(*icons_[selectedIndex_].picture, touch);
    letGo();
    if (chosen) choose(selectedIndex_);
}

void UnitWindow::press(int index) {
    selectedIndex_ = index;
    holding_ = true;
    icons_[index].picture->setScale(kPressedScale);
}

void UnitWindow::letGo() {
    if (holding_) icons_[selectedIndex_].picture->setScale(1);
    holding_ = false;
}
