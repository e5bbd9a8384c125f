/*
 * Feeds the altar's heroes to a horizontal table and registers itself with HeroDateManager,
 * through which other hero screens reach it to switch touches.
 */
#include "economy/hero/HeroListTableView.h"

#include "Engine.h"
#include "core/Notifications.h"
#include "economy/hero/HeroScreens.h"
#include "economy/hero/LumoBuildHeroListNode.h"

using namespace engine;

namespace {
constexpr int kCardTag = 100;
}

bool HeroListTableView::init() {
    SpriteFrame::loadSheet("Public_pictures/Ui_Hero.plist");
    const Size cell = Sprite::create("Hero_36.png")->size();
    table_ = addAt(TableView::create(*this, {windowSize().width, cell.height}, cell, Direction::Horizontal),
                   windowSize().at(0, 0.2f));
    RefreshTableViewTouch();
    heroes().setHeroListTableView(this);
    return true;
}

void HeroListTableView::setTouchEnabled(bool enabled) {
    // The order matters: RefreshTableViewTouch only ever switches scrolling off, so it has to
    // follow and overrule `enabled` for a short strip. With 3 heroes scrolling stays off, with 4
    // it follows `enabled`; the cards' buttons are notified either way.
    table_->setTouchEnabled(enabled);
    RefreshTableViewTouch();
    Notifications::post(enabled ? "SetonTouchHeroListNode" : "SetoffTouchHeroListNode");
}

int HeroListTableView::cellCount(TableView&) { return heroes().getHeroListNodeNumber(); }

TableCell* HeroListTableView::cellAt(TableView& table, int index) {
    TableCell* cell = table.dequeueCell();
    if (!cell) {
        cell = make<TableCell>();
        cell->addChild(LumoBuildHeroListNode::runThisNode("lmbResources/Ui_HeroIist.lmbi"), 0, kCardTag);
    }
    // A reused cell still shows its former hero, so the card is filled in for the new index each
    // time.
    if (auto* card = cell->child<LumoBuildHeroListNode>(kCardTag)) card->UpDateShow(index);
    return cell;
}

void HeroListTableView::RefreshTableViewTouch() {
    if (heroes().getHeroListNodeNumber() <= kCardsThatFit) table_->setTouchEnabled(false);
}
