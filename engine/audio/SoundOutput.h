#pragma once

#include <string>

namespace engine {

/// What a host offers to make `Sound` heard. It is only given paths that the package has. The defaults are silent.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    /// The output is not owned; null uninstalls it.
    static void install(SoundOutput* output);

    virtual void preloadMusic(const std::string& /*path*/) {}
    /// Replaces the music, and sounds even if that was paused.
    virtual void playMusic(const std::string& /*path*/, bool /*loop*/) {}
    virtual void stopMusic() {}
    virtual void pauseMusic() {}
    virtual void rewindMusic() {}

    virtual void preloadEffect(const std::string& /*path*/) {}
    virtual void playEffect(const std::string& /*path*/, bool /*loop*/) {}
    virtual void stopAllEffects() {}
    virtual void pauseAllEffects() {}

    /// Stops everything and frees what was loaded.
    virtual void unloadAll() {}
};

}  // namespace engine
