/*
 * Decides which buttons an object gets, in the order in which they stand, and which picture each
 * one shows. The general actions follow from the place, the kind of object, its state and its
 * level; a table then adds those that belong to one building. The action menu asks both when it
 * builds a row and when a button is pressed, so the answer has to reflect the object's present
 * state.
 */
#include "building/BuildMenuAction.h"

#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

namespace {

using enum BuildMenuAction;

/// The buttons that belong to one kind of building.
constexpr struct {
    std::string_view building;
    BuildMenuAction action;
    // False keeps the button while the building is under construction, as for the clan buttons and
    // the altar.
    bool onlyWhenIdle;
} kOwnActions[] = {
    {"iron_ore", CollectIron, true},  {"oil_field", CollectOil, true},  {"barracks", TrainTroops, true},
    {"special_house", Spells, true},  {"laboratory", Laboratory, true}, {"ally_fort", AskClanTroops, false},
    {"ally_fort", ClanWindow, false}, {"hero_altar", HeroAltar, false},
};

}  // namespace

std::vector<BuildMenuAction> actionsFor(const TileMapSprite& object) {
    const SpriteModel& model = *object.getSpriteModel();
    const bool idle = model.state() == "normal";

    std::vector<BuildMenuAction> row;
    // Obstacles and objects at level 0 have no information button.
    if (model.type() != "block" && model.level() != 0) row.push_back(Info);
    // Outside the home base the row holds at most the information button.
    if (hub().getGamePlace() != GamePlace::Home) return row;

    // Scenery is tested first, so it never reaches the upgrade branch.
    if (object.isScenery()) {
        row.push_back(idle ? Remove : CancelWork);
    } else if (model.state() == "building") {
        row.push_back(CancelWork);
        // Without a running timer there is no time left to price, and finishPrice needs one.
        if (object.getUpgradeTimer()) row.push_back(FinishWithGems);
    } else if (idle && model.level() < object.getSpriteDataFromUserData("max_level").asInt()) {
        row.push_back(Upgrade);
    }

    for (const auto& own : kOwnActions) {
        // The search goes on after a match, as one building may have several entries: "ally_fort"
        // has two. An idle barracks at home, at level 1 or above and below its highest, ends with
        // Info, Upgrade and TrainTroops.
        if (own.building == model.name() && (idle || !own.onlyWhenIdle)) row.push_back(own.action);
    }
    // Only the request for troops needs a clan role. ClanWindow stays, since that is where a
    // player without a clan can look for one.
    if (hub().getClan_auth() == kNoClanRole) std::erase(row, AskClanTroops);
    return row;
}

const char* buttonPictureOf(BuildMenuAction action) {
    switch (action) {
        case Info: return "buildMsgUI/info_0.png";
        case Upgrade: return "buildMsgUI/upgrade_0.png";
        case AskClanTroops: return "buildMsgUI/requesttroops_0.png";
        case ClanWindow: return "buildMsgUI/clan_0.png";
        case TrainTroops: return "buildMsgUI/traintroops_0.png";
        case Spells: return "buildMsgUI/createspells_0.png";
        case CancelWork: return "buildMsgUI/cancel_0.png";
        case FinishWithGems: return "buildMsgUI/finishnow_0.png";
        case CollectIron: return "buildMsgUI/collectsteel_0.png";
        case CollectOil: return "buildMsgUI/collectoil_0.png";
        case Remove: return "buildMsgUI/sell_0.png";
        case Laboratory: return "buildMsgUI/researchupgrade_0.png";
        case HeroAltar: return "buildMsgUI/hero_0.png";
    }
    return "";
}
