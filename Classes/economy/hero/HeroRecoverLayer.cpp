/*
 * Offers skill books for a hero in the altar; agreeing credits the books and has the card remove
 * itself, and both answers turn the altar strip's touches back on.
 */
#include "economy/hero/HeroRecoverLayer.h"

#include "data/DataManager.h"
#include "economy/hero/HeroListTableView.h"
#include "economy/hero/HeroScreens.h"
#include "economy/hero/LumoBuildHeroListNode.h"

using namespace engine;

bool HeroRecoverLayer::init(int index, LumoBuildHeroListNode* card) {
    card_ = card;
    // Worked out once, so the amount credited on agreement is the amount shown.
    skillBooks_ = heroes().getHeroRecoverSkillPoint(index);
    showOffer({"英雄回收", "你确定把该英雄换取技能书吗?", 20, "(英雄回收后会永远消失)"}, heroes().getHeroID(index),
              heroes().getHeroLevel(index), skillBooks_);
    return true;
}

void HeroRecoverLayer::EnsureCallback(Node*) {
    hub().AddSkillPoint(skillBooks_);
    heroes().getHeroListTableView()->setTouchEnabled(true);
    card_->RemoveListNode();
    removeFromParent();
}

void HeroRecoverLayer::CancelCallback(Node*) {
    removeFromParent();
    heroes().getHeroListTableView()->setTouchEnabled(true);
}
