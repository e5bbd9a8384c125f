/*
 * Fills the result panel from the battle figures in the hub, then leads on from it. The labels and
 * sprites are bound while the layout is read, before setUp() calls update(), so update() can use
 * them directly. Stars, victory and defeat are only switched on, which relies on the layout having
 * them hidden.
 */
#include "economy/hud/LumoBuildFigheSettlement.h"

#include <algorithm>

#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hud/BattleWidgets.h"
#include "render/Texture.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

/// The holders of the three stars have the tags 0 to 2.
enum Tag { kShare = 5, kSkillPoints = 6 };
// The lit star is a child of its holder, so it is found by a path of two tags, such as {2, 0} for
// the third.
constexpr int kLitStar = 0;
constexpr int kAllStars = 3;
constexpr int kMostKindsShown = 10;

bool canShare() { return ShareClass::getInstance()->deviceInfo().channelType == "C360"; }

/// The server does the tripling.
std::string lootText(int amount) { return std::to_string(amount) + (hub().getisattack_award() ? "X3" : ""); }

}  // namespace

LayoutPanel::Bindings LumoBuildFigheSettlement::bindings() {
    return {selector("OnMenuReturnClicked", &LumoBuildFigheSettlement::OnMenuReturnClicked),
            selector("OnMenuSettlementClicked", &LumoBuildFigheSettlement::OnMenuSettlementClicked),
            member("pLablePercentage", percentage_),
            member("pLableSteelNember", iron_),
            member("pLableSteelOil", oil_),
            member("pLableTrophyNember", trophies_),
            member("pSpriteWinResult", victory_),
            member("pSpriteFallResult", defeat_)};
}

void LumoBuildFigheSettlement::update() {
    hub().pauseAllMusic();
    showWinnings();
    showOutcome();
    showUsedArmy();
    child(kShare)->setVisible(canShare());
}

void LumoBuildFigheSettlement::showWinnings() {
    setText(percentage_, destructionText());
    setText(iron_, lootText(hub().getRobIron()));
    setText(oil_, lootText(hub().getRobOil()));
    // Skill points are paid for three stars only; with fewer the label shows 0.
    setText(child(kSkillPoints), hub().getBattleStar() >= kAllStars ? hub().getReceiveSkillBooks() : 0);
    if (hub().getBattleWinCup() < 0) trophies_->setColor(kRed);
    setText(trophies_, hub().getBattleWinCup());
}

void LumoBuildFigheSettlement::showOutcome() {
    // The cap keeps the loop on the three holders, because the result of find() is used without a
    // check. No star at all counts as a defeat.
    const int stars = std::min(hub().getBattleStar(), kAllStars);
    for (int star = 0; star < stars; ++star) find({star, kLitStar})->setVisible(true);
    hub().playEffect(stars > 0 ? "fighting_victory" : "fighting_failure");
    (stars > 0 ? victory_ : defeat_)->setVisible(true);
}

void LumoBuildFigheSettlement::showUsedArmy() {
    const auto show = [this](Sprite* card, int slot) {
        // A kind without a picture leaves its slot empty; the cards after it do not move up.
        if (card) place(this, card, 0.082f + 0.084f * slot, 0.085f)->setScale(0.68f);
    };
    const int kinds = std::min<int>(hub().usedArmyVector.size(), kMostKindsShown);
    for (int slot = 0; slot < kinds; ++slot) show(createUnitCard(hub().usedArmyVector[slot]), slot);
    // The clan card takes the slot after the last kind: slot 4 after four kinds, and slot 10, at
    // 0.922 of the width, when the row is full.
    if (!hub().attackClanArmyVector.empty()) show(Sprite::create(kClanTroopsCard), kinds);
}

void LumoBuildFigheSettlement::OnMenuReturnClicked() {
    // Normally the map change leads home. In the tutorial the panel removes itself and the script
    // goes on with its next step.
    if (!hub().getIstutoral()) return hub().sendMsgChangeMap(GamePlace::Home);
    removeFromParent();
    Texture::dropUnused();
    tutorial().nextScript();
}

void LumoBuildFigheSettlement::OnMenuSettlementClicked() {
    canShare() ? ShareClass::getInstance()->androidScreenShotShare() : ShareClass::getInstance()->facebookShare();
}
