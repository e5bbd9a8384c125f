/*
 * Fills the labels and the two stock bars once from the hub, by child tag, and sends the player
 * home when the button bound to OnMenueEndClicked is pressed.
 */
#include "economy/hud/LumoBuildGameFriend.h"

#include "data/DataManager.h"
#include "dialog/Widgets.h"

namespace {
// These values are the tags by which child() finds the nodes. They count up from 0 to kGems at 7,
// then jump, so kIronBar is 13 and kOilBar 14.
enum Tag { kNickname, kLevel, kTrophies, kIronCapacity, kOilCapacity, kIron, kOil, kGems, kIronBar = 13, kOilBar };
}

void LumoBuildGameFriend::initlayer() {
    setText(child(kNickname), hub().getFirendNickName());
    setText(child(kLevel), hub().getFirendLevel());
    setText(child(kTrophies), hub().getFirendCup());

    setText(child(kIronCapacity), hub().getSelfMaxIron());
    setText(child(kOilCapacity), hub().getSelfMaxOil());
    setText(child(kIron), hub().getSelfIron());
    setText(child(kOil), hub().getSelfOil());
    setText(child(kGems), hub().getGem());
    child(kIronBar)->setScaleX(barScale(hub().getSelfIron(), hub().getSelfMaxIron()));
    child(kOilBar)->setScaleX(barScale(hub().getSelfOil(), hub().getSelfMaxOil()));
}

void LumoBuildGameFriend::OnMenueEndClicked() { hub().sendMsgChangeMap(GamePlace::Home); }
