/*
 * Runs the battle's hero bar, which trades places with the troop strip when the player presses the
 * switch. The shared flag isShowHeroTableView says which of the two is in use: taps and drop
 * notifications count only while it is true. Choosing a hero or switching strips tells the hub
 * through setbattleArm what will be dropped next, with true for a hero and false for a troop. The
 * switch is disabled during the slide and enabled again when the animation ends.
 */
#include "economy/hero/HerosSeletedTableView.h"

#include <algorithm>

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroScreens.h"
#include "economy/hero/HerosSeletedNode.h"
#include "economy/hud/FightLayer.h"

using namespace engine;

namespace {
constexpr int kEntryTag = 100;
// With 4 attacking heroes the table still has 11 cells, and entries 4 to 10 are drawn as empty
// slots.
constexpr int kFewestSlots = 11;
constexpr float kSlideTime = 0.5f;
}  // namespace

bool HerosSeletedTableView::init() {
    hub().setisShowHeroTableView(false);
    hub().registerNotification({this, &HerosSeletedTableView::UpdateShow}, "battle_map_fight_listener");
    setHeroUIScale(480);
    for (const char* sheet : {"Ui_Hero", "Ui_Articledrag", "Ui_HeroFight", "Ui_GameMenu"})
        SpriteFrame::loadSheet(fmt::format("Public_pictures/{}.plist", sheet));

    // The frame has no parent until a cell takes it, and is without one again while it moves
    // between cells, so selectionFrame_ has to keep it alive.
    selectionFrame_ = Sprite::create("t_kuang.png");
    selectionFrame_->setAnchor({0, 0});
    addBar();
    // Without attacking heroes there is no switch, so the bar stays hidden and selected_ is not
    // used to look up a hero.
    if (heroes().CountAttackHero() > 0) addSwitch();
    // Remembered before any slide, as this is where ShowFightLayer brings the troop strip back to.
    if (Node* troops = hub().getFightLayer()) troopStripPosition_ = troops->position();
    return true;
}

void HerosSeletedTableView::addBar() {
    bar_ = addChild(Sprite::create("t_tiao.png"));
    bar_->setAnchor({0, 0.5f});
    bar_->setPosition(hiddenBarPosition());

    // This sprite serves only to measure a cell.
    const Size cell = Sprite::create("hreofight_0.png")->size();
    table_ = bar_->addAt(TableView::create(*this, {windowSize().width, cell.height}, cell, Direction::Horizontal),
                         {0, (bar_->height() - cell.height) / 2});
}

void HerosSeletedTableView::addSwitch() {
    switch_ = addButton(this, "switch_0.png", "switch_1.png", 0.5f, 0.23f,
                        {this, &HerosSeletedTableView::FightSwitchCallback});
    switch_->setAnchor({0.5f, 0});
}

int HerosSeletedTableView::cellCount(TableView&) { return std::max(heroes().CountAttackHero(), kFewestSlots); }

TableCell* HerosSeletedTableView::cellAt(TableView& table, int index) {
    TableCell* cell = table.dequeueCell();
    if (!cell) {
        cell = make<TableCell>();
        cell->addChild(create<HerosSeletedNode>(), 0, kEntryTag);
    }
    cell->child<HerosSeletedNode>(kEntryTag)->UpDateShow(index);
    if (index == selected_) {
        RefreshSelectBox(cell);
    } else if (selectionFrame_->parent() == cell) {
        // A reused cell may still carry the frame from when it showed the selected hero.
        selectionFrame_->removeFromParent();
    }
    return cell;
}

void HerosSeletedTableView::cellTapped(TableView&, TableCell& cell) {
    // The cell count includes empty slots, so an index past the attacking heroes must be turned
    // away before it becomes selected_.
    if (!hub().getisShowHeroTableView() || cell.index() >= heroes().CountAttackHero()) return;
    RefreshSelectBox(&cell);
    selected_ = cell.index();
    hub().setbattleArm(selected_, true);
}

void HerosSeletedTableView::RefreshSelectBox(TableCell* cell) {
    // A node can have only one parent, so the frame leaves its old cell first.
    selectionFrame_->removeFromParent();
    cell->addChild(selectionFrame_.get());
}

void HerosSeletedTableView::UpdateShow() {
    if (!hub().getisShowHeroTableView()) return;
    // Here true means dropped, which HerosSeletedNode shows in grey.
    heroes().getHeroListSortLevelVector()[selected_].setIsAttack(true);
    // A cell that is scrolled out of view needs no redraw; cellAt reads the mark when it comes
    // back.
    if (TableCell* cell = table_->visibleCell(selected_))
        cell->child<HerosSeletedNode>(kEntryTag)->UpDateShow(selected_);
}

void HerosSeletedTableView::FightSwitchCallback() {
    // Blocks a second press while the strips are still moving.
    switch_->setEnabled(false);
    if (hub().getisShowHeroTableView()) {
        ShowFightLayer();
        HideHerosSeletedTableView();
    } else {
        HideFightLayer();
        ShowHerosSeletedTableView();
    }
}

void HerosSeletedTableView::FightSwitchAnimationDoneCallback() { switch_->setEnabled(true); }

void HerosSeletedTableView::ShowHerosSeletedTableView() {
    // Goes back to the hero chosen last, so the player need not tap again after switching.
    hub().setbattleArm(selected_, true);
    hub().setisShowHeroTableView(true);
    slide(bar_, act::fadeIn(kSlideTime), windowSize().at(0, 0.128f));
}

void HerosSeletedTableView::HideHerosSeletedTableView() {
    hub().setisShowHeroTableView(false);
    slide(bar_, act::fadeOut(kSlideTime), hiddenBarPosition());
}

void HerosSeletedTableView::ShowFightLayer() {
    hub().setbattleArm(hub().getSelectSoldierIndex(), false);
    slide(hub().getFightLayer(), act::fadeIn(kSlideTime), troopStripPosition_);
}

void HerosSeletedTableView::HideFightLayer() {
    // The distance is reckoned from the hero bar's height, not the troop strip's own.
    slide(hub().getFightLayer(), act::fadeOut(kSlideTime), {0, -50 - bar_->height()});
}

void HerosSeletedTableView::slide(Node* strip, Action* fade, Vec2 goal) {
    // The troop strip may be absent; the bar's own slide then still enables the switch.
    if (!strip) return;
    strip->runAction(fade);
    // Fade and move run side by side for the same time. Both strips end with this callback, and
    // enabling the switch twice does no harm.
    strip->runAction(act::sequence({act::backInOut(act::moveTo(kSlideTime, goal)),
                                    act::call({this, &HerosSeletedTableView::FightSwitchAnimationDoneCallback})}));
}

// The bar is anchored at half its height: at 100 high its centre goes to -110 and its top edge to
// -60, below the window.
Vec2 HerosSeletedTableView::hiddenBarPosition() const { return {0, -10 - bar_->height()}; }
