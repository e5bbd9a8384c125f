/*
 * Shows the progress of a replay. The header schedules update() once a second, and each run reads
 * the percentage and the stars from the hub again.
 */
#include "economy/hud/LumoBuildFightVideo.h"

#include "core/Log.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hud/BattleWidgets.h"

namespace {
constexpr int kScore = 0, kPercentage = 4;
constexpr int kEndItem = 0;
}  // namespace

void LumoBuildFightVideo::update() {
    setText(find({kScore, kPercentage}), destructionText());
    engine::logDebug("star:{}", hub().getBattleStar());
    showBattleStars(child(kScore));
}

void LumoBuildFightVideo::OnMenueEndClicked(engine::Node* sender) {
    hub().playEffect("button_click");
    // Other items with this selector only make the click sound.
    if (sender->tag() != kEndItem) return;
    hub().callbackBattleOver();
    hub().sendMsgChangeMap(GamePlace::Home);
}
