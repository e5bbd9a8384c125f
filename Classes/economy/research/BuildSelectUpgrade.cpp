/*
 * Fills the laboratory's picker with an icon for each troop and spell, and opens the card of the
 * one chosen. init counts what the town's best barracks and spell building can produce, and
 * addFamily turns those kinds into offers and the rest into empty slots. obstacleTo decides
 * whether an offer can be selected.
 */
#include "economy/research/BuildSelectUpgrade.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "sprite/SpriteModel.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

int producibleKinds(const UnitFamily& family, const char* building, int level) {
    return family.unlockedBy(hub().getDataFromUserData("military", building, level, "can_produce"));
}

}  // namespace

bool BuildSelectUpgrade::init() {
    if (!buildWindow(0.92f, {0.91f, 0.92f})) return false;

    const int troops = producibleKinds(kTroopKinds, "barracks", hub().getBarracksCurrentMaxLv());
    const int spells = producibleKinds(kSpellKinds, "special_house", hub().getSpecial_houseCurrentMaxLv());
    addFamily(kTroopKinds, troops, 0.7f);
    // Without a spell building no spell is offered, whatever the level lookup gave. Grid rows are
    // 0.25 apart, so two rows of troops lie at 0.7 and 0.45 and the spells follow at 0.2.
    addFamily(kSpellKinds, hub().specialHouseVector.empty() ? 0 : spells, 0.2f);
    tutorial().exctrueScript("laboratory");
    return true;
}

void BuildSelectUpgrade::addFamily(const UnitFamily& family, int offered, float top) {
    for (int index = 0; index < family.count(); ++index) {
        const Vec2 at = gridPlace({0.145f, top}, {0.18f, -0.25f}, index);
        if (index < offered) {
            addOffer({&family, index}, at);
        } else {
            addIcon({&family, index}, "m_kong.png", at);
        }
    }
}

void BuildSelectUpgrade::addOffer(UnitKind kind, Vec2 at) {
    Icon& icon = addIcon(kind, kind.iconPicture(), at);
    const std::string obstacle = obstacleTo(kind);
    icon.selectable = obstacle.empty();
    if (!icon.selectable) {
        icon.picture->setColor(kDimmed);
        fitSmallScreen(addReason(icon, obstacle, 0.56f));
    }

    const Price price = kind.researchPrice();
    addFoot(icon, getLabel5(std::to_string(price.amount)),
            {.currencyScale = 0.8f, .price = {0.27f, 0.08f}, .badgeX = 0.93f});
    // A price out of reach only turns red; the kind stays selectable.
    if (!price.isAffordable()) icon.price->setColor(kRed);
}

std::string BuildSelectUpgrade::obstacleTo(const UnitKind& kind) const {
    // The requirement is stored with the kind's present level and is checked before the maximum.
    // With 3 required, a laboratory of level 2 gives the first text.
    const int required = kind.current("laboratory_level");
    if (building_->getSpriteModel()->level() < required) return fmt::format("需要升级实验室到{}级", required);
    return kind.level() < kind.maxLevel() ? "" : "已满级";
}

void BuildSelectUpgrade::showNextLvInfo(int index) {
    const UnitKind& kind = icons_[index].kind;
    if (kind.family == &kTroopKinds) {
        // The false asks for the card that sells the next level, not the one that only informs.
        panelHost().addCorpsInfoLayer(kind.index, false);
    } else {
        panelHost().addMagicUpGrade(kind.index, false);
    }
    panelHost().setSelectUpgradeHide();
}

void BuildSelectUpgrade::closedLayer() {
    logDebug("closedLayer....");
    deselectBuilding();
    panelHost().removeSelectUpgradeLayer();
}
