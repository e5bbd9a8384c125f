/*
 * Plays music and effects by short name, subject to two switches that are kept in the key-value
 * store. readSoundSwitches has to run before the first sound, because the play methods consult the
 * switches in memory and not the store.
 */
#include "data/DataManager.h"

#include <span>

#include "app/ShareClass.h"
#include "audio/Sound.h"
#include "data/GameConstants.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {

constexpr char kMusicKey[] = "Music_off_on";
constexpr char kEffectKey[] = "Effect_off_on";
constexpr char kTownMusic[] = "main_background";
constexpr char kBattleMusic[] = "fighting_background";

std::string musicFile(const std::string& name) { return "Audio/music/" + name + ".ogg"; }
std::string effectFile(const std::string& name) { return "Audio/sfx/" + name + ".ogg"; }

void saveSwitch(const char* key, bool on) {
    KeyValueStore::shared().setBool(key, on);
    KeyValueStore::shared().flush();
}

}  // namespace

void DataManager::readSoundSwitches() {
    // With nothing saved yet, both switches count as on.
    musicOffOn_ = KeyValueStore::shared().getBool(kMusicKey, true);
    effectOffOn_ = KeyValueStore::shared().getBool(kEffectKey, true);
}

void DataManager::playMusic(const std::string& name, bool loop) {
    if (musicOffOn_) Sound::playMusic(musicFile(name), loop);
}

void DataManager::playEffect(const std::string& name) {
    if (effectOffOn_) Sound::playEffect(effectFile(name));
}

void DataManager::loadEffect(const std::string& name) {
    if (effectOffOn_) Sound::preloadEffect(effectFile(name));
}

void DataManager::loadAndEffect(const std::string& name) {
    loadEffect(name);
    playEffect(name);
}

// Despite the name, this loops an effect file, so it obeys the effect switch and is silenced by
// stopAllEffects.
void DataManager::loadAndMusic(const std::string& name) {
    loadEffect(name);
    if (effectOffOn_) Sound::playEffect(effectFile(name), true);
}

void DataManager::loadMusic() {
    const auto load = [this](const char* music, std::span<const char* const> effects) {
        // The music is preloaded even when it is switched off, while playMusic checks the switch.
        Sound::preloadMusic(musicFile(music));
        playMusic(music, true);
        for (const char* effect : effects) loadEffect(effect);
    };
    if (gamePlace_ == GamePlace::Home || gamePlace_ == GamePlace::Friend) {
        // A replay matches neither branch and loads nothing.
        load(kTownMusic, GameConstants::TownEffectNames);
    } else if (gamePlace_ != GamePlace::Replay) {
        load(kBattleMusic, GameConstants::BattleEffectNames);
    }
}

void DataManager::stopAllMusic() {
    Sound::stopMusic();
    Sound::stopAllEffects();
}

void DataManager::pauseAllMusic() {
    Sound::pauseAllEffects();
    Sound::pauseMusic();
}

void DataManager::setMusic_off_on(bool on) {
    musicOffOn_ = on;
    if (on) {
        // Works only because musicOffOn_ was set above, as playMusic checks it. The town music
        // starts whatever the place.
        playMusic(kTownMusic, true);
    } else {
        Sound::stopMusic();
    }
    saveSwitch(kMusicKey, on);
    ShareClass::getInstance()->setAndroidMusic(on);
}

void DataManager::setEffect_off_on(bool on) {
    effectOffOn_ = on;
    if (!on) Sound::stopAllEffects();
    saveSwitch(kEffectKey, on);
}
