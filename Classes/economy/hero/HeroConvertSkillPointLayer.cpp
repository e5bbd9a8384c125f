/*
 * Offers skill books in exchange for a hero waiting in the inbox. `init` copies what it needs from
 * the message, and the two callbacks work from those copies, so they do not depend on the inbox
 * index staying valid. Either answer makes the social window touchable again and removes the
 * prompt.
 */
#include "economy/hero/HeroConvertSkillPointLayer.h"

#include "data/DataManager.h"
#include "economy/hero/HeroScreens.h"
#include "economy/hero/LumoBuildReceiveHero.h"
#include "economy/social/lmlimitLayer.h"

using namespace engine;

namespace {

void reopenSocialWindow() {
    // The window may be gone by now, hence the check.
    if (auto* window = socialWindow()) window->SetTouchOpen(true);
}

}  // namespace

bool HeroConvertSkillPointLayer::init(int inboxIndex) {
    if (inboxIndex < 0 || inboxIndex >= std::ssize(hub().messageVector)) return false;
    const struct_message& message = hub().messageVector[inboxIndex];
    messageId_ = message.uid;
    skillBooks_ = message.heroSkillPoints;

    // A scale of 0 means it has not been set yet; it is needed by the next call.
    if (heroes().getHeroUIScaleX() == 0) setHeroUIScale();
    applyHeroUIScale(
        showOffer({"英雄置换", "该星级英雄已经存在英雄祭坛内,是否换取技能书", 18, "(相同星级的英雄只能保留1个）"},
                  message.hero, 1, skillBooks_));
    return true;
}

void HeroConvertSkillPointLayer::EnsureCallback(Node*) {
    hub().AddSkillPoint(skillBooks_);
    LumoBuildReceiveHero::claimHero(messageId_);
    reopenSocialWindow();
    refreshInbox();
    // Last, since it may destroy the prompt whose members are used above.
    removeFromParent();
}

void HeroConvertSkillPointLayer::CancelCallback(Node*) {
    reopenSocialWindow();
    removeFromParent();
}
