// The lower half of the building popup: how a defence fights, what a building holds or unlocks, and its description.

#include "building/DelegatLayer.h"

#include "Engine.h"
#include "building/scrollLayer.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// Where the description begins: under other details, or in their place.
constexpr float kLowDescription = 0.19f, kHighDescription = 0.44f;

// Gives an empty text for an index outside the table: with three names, 0 to 2 find one, while -1
// and 3 do not. Bad data thus leaves a blank value instead of reading past the end.
std::string nameAt(std::span<const char* const> names, const Json& index) {
    return index.asInt() >= 0 && index.asInt() < std::ssize(names) ? names[index.asInt()] : "";
}

}  // namespace

// The attack rows appear in both modes, the description only in info mode. In upgrade mode the
// main base gets the list, and the two producing buildings get a picture of what the next level
// unlocks.
void DelegatLayer::initDownLayer(const std::string& name) {
    const bool isDefence = building_->getSpriteModelType() == "defense";
    if (isDefence) showAttackRows();

    if (isInfo_) {
        const bool holdsUnits = name == "camp" || name == "ally_fort" || name == "special_house";
        if (holdsUnits) drawScrollLayer();
        // Attack rows or the list fill the upper part of this half, so the text then starts lower,
        // at 0.19 instead of 0.44.
        showDescription(isDefence || holdsUnits ? kLowDescription : kHighDescription);
    } else if (name == "base") {
        drawScrollLayer();
    } else if (name == "barracks" || name == "special_house") {
        showUnlockedUnit();
    }
}

// The values come from the data of the kind, not of a level, so info and upgrade mode show the
// same rows.
void DelegatLayer::showAttackRows() {
    const Json& kind = building_->getSpriteDataFromUserData();
    const struct {
        const char* caption;
        std::string value;
        float y, ruleY;
    } rows[] = {
        {"攻击范围:", std::to_string(kind["attack_range"].asInt()), 0.397f, 0.39f},
        {"攻击类型:", nameAt(GameConstants::DamageKindNames, kind["damage_mode_index"]), 0.308f, 0.3f},
        {"攻击目标:", nameAt(GameConstants::AttackDomainNames, kind["attack_mode_index"]), 0.22f, 0.21f},
    };
    for (const auto& row : rows) {
        // Captions end at x = 0.426 and values begin at 0.562, so the gap between them keeps its
        // place whatever the length of the texts.
        place(panel_, getLable(row.caption, 20), 0.426f, row.y)->setAnchor({1, 0});
        place(panel_, getLable(row.value, 20), 0.562f, row.y)->setAnchor({0, 0});
        addPicture(panel_, "debloc.png", 0.5f, row.ruleY);
    }
}

void DelegatLayer::showUnlockedUnit() {
    using namespace GameConstants;
    const Json& kinds = building_->getSpriteNextLvDataFromUserData("can_produce");
    // A next level without a list of kinds simply gets no picture.
    if (!kinds.isArray()) return;
    // The newest kind comes last.
    const std::string newest = kinds[kinds.size() - 1].asString();

    // Troops and spells have separate tables of codes and pictures, so the building's name decides
    // where the code is looked up. A null result means that no picture is drawn.
    const char* picture = building_->getSpriteModelName() == "barracks"
                              ? pictureFor(newest, TroopCodes, ButtonPictures)
                              : pictureFor(newest, SpellCodes, SpellIconsTiny);
    if (picture) addPicture(panel_, picture, 0.5f, 0.38f);
}

// The anchor is the upper left corner, so `top` is where the text starts and it runs downwards
// from there.
void DelegatLayer::showDescription(float top) {
    const Size box(0.826f * panel_->width(), 0.32f * panel_->height());
    place(panel_, create_auto(getDataInfo(signIndex_), getlableSize(22), box), 0.09f, top)->setAnchor({0, 1});
}

void DelegatLayer::drawScrollLayer() { place(panel_, make<scrollLayer>(*building_, panel_->size()), 0.08f, 0.24f); }
