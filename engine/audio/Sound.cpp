/*
 * Passes each call on to the installed output, or to a silent default when there is none. Calls
 * that name a path first check that the package has the file; if not, the miss is reported and the
 * output hears nothing of it. The others go straight through.
 */
#include "audio/Sound.h"

#include "audio/SoundOutput.h"
#include "core/Object.h"
#include "storage/Files.h"

namespace engine {
namespace {

// A plain pointer that is not owned, so a host must install null or another output before its own
// is destroyed.
SoundOutput* installed = nullptr;

SoundOutput& output() { return installed ? *installed : immortal<SoundOutput>(); }

bool isInPackage(const std::string& path) {
    if (Files::exists(path)) return true;
    Files::reportMissing("sound", path);
    return false;
}

}  // namespace

void SoundOutput::install(SoundOutput* output) { installed = output; }

void Sound::preloadMusic(const std::string& path) {
    if (isInPackage(path)) output().preloadMusic(path);
}

void Sound::playMusic(const std::string& path, bool loop) {
    if (isInPackage(path)) output().playMusic(path, loop);
}

void Sound::stopMusic() { output().stopMusic(); }

void Sound::pauseMusic() { output().pauseMusic(); }

void Sound::rewindMusic() { output().rewindMusic(); }

void Sound::preloadEffect(const std::string& path) {
    if (isInPackage(path)) output().preloadEffect(path);
}

void Sound::playEffect(const std::string& path, bool loop) {
    if (isInPackage(path)) output().playEffect(path, loop);
}

void Sound::stopAllEffects() { output().stopAllEffects(); }

void Sound::pauseAllEffects() { output().pauseAllEffects(); }

void Sound::shutDown() { output().unloadAll(); }

}  // namespace engine
