// The upper half of the building popup: its title, and a bar for each of the building's figures.

#include "building/DelegatLayer.h"

#include "Economy.h"
#include "Engine.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// What info mode writes after the caption, and how full it shows the bar.
enum class Reading {
    Rank,      ///< the value, against that of the highest level
    Whole,     ///< the value, on a full bar
    Yield,     ///< what waits to be collected, against the value
    Stored,    ///< the stock, out of the value
    Troops,    ///< the troops, out of the room in all camps
    Garrison,  ///< the clan's troops, out of the value
    Spells,    ///< the spells, out of the value
    BaseStock  ///< in both modes: the model's property `key`, out of the main base's own storage
};

struct Stat {
    const char *key, *caption, *icon;
    Reading reading;
};

constexpr Stat kHitPoints{"hitpoints", "血量: ", "hitpoints.png", Reading::Whole};
constexpr Stat kDamage{"damage", "伤害:  ", "damagepersecond.png", Reading::Rank};
constexpr Stat kIronYield{"resource_max", "钢铁储存量:  ", "steel_x.png", Reading::Yield};
constexpr Stat kOilYield{"resource_max", "石油储存量:  ", "oil_x.png", Reading::Yield};
constexpr Stat kIronRate{"resource_per_hour", "钢铁每小时产量:  ", "capacity_0.png", Reading::Rank};
constexpr Stat kOilRate{"resource_per_hour", "石油每小时产量:  ", "capacity_1.png", Reading::Rank};
constexpr Stat kIronStore{"max_store", "钢铁储存量:  ", "steel_x.png", Reading::Stored};
constexpr Stat kOilStore{"max_store", "石油储存量:  ", "oil_x.png", Reading::Stored};
constexpr Stat kBaseIron{"iron", "钢铁储存量:  ", "steel_x.png", Reading::BaseStock};
constexpr Stat kBaseOil{"oil", "石油储存量:  ", "oil_x.png", Reading::BaseStock};
constexpr Stat kTroops{"max_housing_space", "部队数量:  ", "troopcapacity.png", Reading::Troops};
constexpr Stat kGarrison{"max_housing_space", "盟友驻军:  ", "troopcapacity.png", Reading::Garrison};
constexpr Stat kSpells{"max_num", "技能数量:  ", "spellcapacity.png", Reading::Spells};

std::vector<Stat> statsOf(const std::string& type, const std::string& name) {
    if (type == "defense") return {kDamage, kHitPoints};
    if (name == "iron_ore") return {kIronYield, kIronRate, kHitPoints};
    if (name == "oil_field") return {kOilYield, kOilRate, kHitPoints};
    if (name == "iron_plant") return {kIronStore, kHitPoints};
    if (name == "oil_refinery") return {kOilStore, kHitPoints};
    if (name == "base") return {kBaseOil, kBaseIron, kHitPoints};
    if (name == "camp") return {kTroops, kHitPoints};
    if (name == "ally_fort") return {kGarrison, kHitPoints};
    if (name == "special_house") return {kSpells, kHitPoints};
    for (const char* plain : {"barracks", "laboratory", "wall", "builder", "hero_altar"})
        if (name == plain) return {kHitPoints};
    return {};
}

struct Bar {
    std::string figure;
    float fill = 0;
    /// Behind the fill, in upgrade mode.
    float gain = 1;
};

Bar outOf(int amount, int room) { return {fmt::format("{}/{}", amount, room), barScale(amount, room)}; }

Bar infoBar(const TileMapSprite& building, const Stat& stat) {
    const SpriteModel& model = *building.getSpriteModel();
    const int now = building.getSpriteLvDataFromUserData(stat.key).asInt();
    switch (stat.reading) {
        case Reading::Rank:
            return {std::to_string(now), barScale(now, building.getSpriteMaxLvDataFromUserData(stat.key).asInt())};
        case Reading::Whole: return {std::to_string(now), 1};
        case Reading::Yield: return {std::to_string(building.getGainable()), barScale(building.getGainable(), now)};
        case Reading::Stored: {
            const Bar bar = outOf(model.getPropertyForInt("resources"), now);
            return {bar.figure, std::min(bar.fill, 1.0f)};
        }
        case Reading::Troops: return outOf(hub().getAllArmySpace(), hub().getAllCampSpace());
        case Reading::Garrison: return outOf(hub().getAllClanArmySpace(), now);
        case Reading::Spells: return outOf(hub().getAllMagicSpace(), now);
        case Reading::BaseStock: return outOf(model.getPropertyForInt(stat.key), rules::kBaseStorage);
    }
    return {};
}

Bar upgradeBar(const TileMapSprite& building, const Stat& stat) {
    if (stat.reading == Reading::BaseStock) return infoBar(building, stat);

    const int now = building.getSpriteLvDataFromUserData(stat.key).asInt();
    // A worker hut has one level, so its figures are measured against themselves.
    const bool isHut = building.getSpriteModelName() == "builder" && stat.reading == Reading::Whole;
    const int next = isHut ? now : building.getSpriteNextLvDataFromUserData(stat.key).asInt();
    const int best = isHut ? now : building.getSpriteMaxLvDataFromUserData(stat.key).asInt();
    const auto share = [&](int value) {
        const float fill = barScale(value, best);
        return stat.reading == Reading::Stored ? std::min(fill, 1.0f) : fill;
    };
    return {fmt::format("{}+{}", now, next - now), share(now), share(next)};
}

/// The heights of a row's parts, in fractions of the panel.
struct Slot {
    float plate, caption, icon, trough, bar;
};
constexpr Slot kSlots[] = {{0.789f, 0.787f, 0.77f, 0.743f, 0.749f},
                           {0.697f, 0.695f, 0.676f, 0.65f, 0.656f},
                           {0.608f, 0.606f, 0.58f, 0.558f, 0.564f}};

void addRow(Node* panel, const Slot& slot, const Stat& stat, const Bar& bar, bool withGain) {
    const auto fromCorner = [panel](Node* node, float x, float y) {
        node->setAnchor({0, 0});
        return place(panel, node, x, y);
    };
    fromCorner(Sprite::create("Public_pictures/menu_background_1.png"), 0.473f, slot.plate);
    fromCorner(getLable(stat.caption + bar.figure, 20), 0.485f, slot.caption)->setColor({95, 20, 0});
    addPicture(panel, stat.icon, 0.44f, slot.icon);
    fromCorner(Sprite::create("article_numerical.png"), 0.473f, slot.trough);
    if (withGain) fromCorner(Sprite::create("article_numerical_1.png"), 0.475f, slot.bar)->setScaleX(bar.gain);
    fromCorner(Sprite::create("article_numerical_0.png"), 0.475f, slot.bar)->setScaleX(bar.fill);
}

}  // namespace

void DelegatLayer::initUpLayer(const std::string& name, int level) {
    const std::string shownName = getDataName(signIndex_);
    showTitle(isInfo_ ? fmt::format("{} (等级 {}) ", shownName, level)
                      : fmt::format("是否升级{}到{}级 ?", shownName, level + 1));

    const Slot* slot = kSlots;
    for (const Stat& stat : statsOf(building_->getSpriteModelType(), name)) {
        addRow(panel_, *slot++, stat, isInfo_ ? infoBar(*building_, stat) : upgradeBar(*building_, stat), !isInfo_);
    }
}
