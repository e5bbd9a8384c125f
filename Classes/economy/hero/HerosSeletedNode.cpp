/*
 * Draws one slot of the battle's hero bar. The nodes are built once and refilled through
 * UpDateShow as the table reuses its cells, so each path there sets the picture, tint, stars and
 * level anew.
 */
#include "economy/hero/HerosSeletedNode.h"

#include "Engine.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroScreens.h"

using namespace engine;

namespace {
constexpr char kEmptySlot[] = "c_t.png";
constexpr Color kDropped{100, 100, 100};
}  // namespace

bool HerosSeletedNode::init() {
    SpriteFrame::loadSheet("Public_pictures/Ui_Hero.plist");
    picture_ = addChild(Sprite::create(kEmptySlot));
    picture_->setAnchor({0, 0});
    // The stars get the tags 0 to 2, by which showQualityStars finds them.
    for (int i = 0; i < kMostQualityStars; ++i) {
        Sprite* star = addPicture(picture_, "Hero_03.png", 0.85f, 0.1f, 0, i);
        star->setScale(0.2f);
        // Stacks the stars upwards, each one scaled height above the last: a star 50 high at scale
        // 0.2 moves up 10 per step. The scale must be set before this.
        star->setY(star->position().y + i * star->height() * star->scale());
    }
    level_ = place(picture_, BitmapLabel::create("Lv10", "fonts/ztxiao_0.fnt"), 0.1f, 0.1f);
    level_->setAnchor({0, 0});
    level_->setAlign(Align::Left);
    return true;
}

void HerosSeletedNode::UpDateShow(int entry) {
    const bool isHero = entry < heroes().CountAttackHero();
    level_->setVisible(isHero);
    if (!isHero) {
        picture_->setPicture(kEmptySlot);
        // Takes off the grey that a dropped hero may have left on a reused node.
        picture_->setColor(kWhite);
        return HideHeroLevel();
    }
    const AttackHeroData& attacker = heroes().getHeroListSortLevelVector()[entry];
    RefreshHeroImage(attacker);
    // An entry counts attacking heroes, while the getters for quality and level want the place in
    // the altar's roster, hence the translation.
    RefreshHeroQualityStar(attacker.getHeroListIndex());
    RefreshHeroLevel(attacker.getHeroListIndex());
}

void HerosSeletedNode::RefreshHeroImage(const AttackHeroData& attacker) {
    picture_->setFrame(heroes().getHeroFightListImage(heroes().getHeroID(attacker.getHeroListIndex())));
    picture_->setColor(attacker.getIsAttack() ? kDropped : kWhite);
}

void HerosSeletedNode::RefreshHeroQualityStar(int index) {
    showQualityStars(picture_, 0, heroes().getHeroQuality(index));
}

void HerosSeletedNode::RefreshHeroLevel(int index) {
    level_->setText(fmt::format("Lv{}", heroes().getHeroLevel(index)));
}

void HerosSeletedNode::HideHeroLevel() { showQualityStars(picture_, 0, 0); }
