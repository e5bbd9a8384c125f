#pragma once

#include <string>

namespace engine {

/// One music stream and any number of effects, named by their paths in the package. A missing file is recorded and
/// stays silent. What is heard is up to the host, which installs an output; without one the game runs silent.
namespace Sound {

void preloadMusic(const std::string& path);
void playMusic(const std::string& path, bool loop);
/// Keeps the music loaded.
void stopMusic();
void pauseMusic();
/// From its start again.
void rewindMusic();

void preloadEffect(const std::string& path);
void playEffect(const std::string& path, bool loop = false);
void stopAllEffects();
void pauseAllEffects();

/// Stops everything and frees what was loaded.
void shutDown();

}  // namespace Sound
}  // namespace engine
