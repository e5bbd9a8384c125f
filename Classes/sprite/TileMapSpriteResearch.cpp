/*
 * Carries a research from start to finish: the start keeps its name and category in research_ and
 * runs a production timer, whose end raises the level and clears the record.
 */
#include "ParticleSystemManager.h"
#include "sprite/BuildingRequests.h"

namespace {
constexpr int kEffectZ = 1000;
}

void TileMapSprite::lvUpArmyAndMagic(const std::string& category, const std::string& id) {
    report<HTTP_SEND_PRODUCE_LEVEL_UP>(id, category);
    startLvUpArmyAndMagic(category, id);
}

void TileMapSprite::startLvUpArmyAndMagic(const std::string& category, const std::string& id) {
    research_ = {id, category};
    addExtEffect();
    startProduction(hub().getSpriteLvPropertyInt(category, id, hub().getArmyLv(id), "upgrade_time"),
                    {this, &TileMapSprite::callback_lvUpFinish});
}

void TileMapSprite::callback_lvUpFinish() {
    hub().setArmLv(research_.name, hub().getArmyLv(research_.name) + 1);
    // Cleared after the level is raised, because the line above still reads the name from it.
    research_ = {};
    addExtEffect();
    addEffect(this, "yanjiu", {}, kEffectZ);
    removeTimer();
}

void TileMapSprite::quicklvUpArmyAndMagic() {
    // The research may have ended while the player was being asked for the gems.
    if (!isLvUping()) return;
    // Takes the same path as the timer's end, which also removes the timer.
    callback_lvUpFinish();
    report<HTTP_SEND_PRODUCE_LEVEL_UP_QUICK_DONE>();
}
