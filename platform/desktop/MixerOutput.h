#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>

#include "audio/SoundOutput.h"

/// Sound through SDL_mixer. It installs itself if there is a sound device; otherwise the game runs silent.
class MixerOutput : public engine::SoundOutput {
public:
    MixerOutput();
    ~MixerOutput() override;

    /// Holds all sound while the window is minimised, whatever the game has paused or not.
    void setSuspended(bool suspended);

    void preloadMusic(const std::string& path) override { music(path); }
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void rewindMusic() override { Mix_RewindMusic(); }
    void preloadEffect(const std::string& path) override { effect(path); }
    void playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override { Mix_HaltChannel(kAllChannels); }
    void pauseAllEffects() override;
    void unloadAll() override;

private:
    static constexpr int kAllChannels = -1;

    struct Music {
        /// The stream is decoded from these as it plays.
        std::string bytes;
        std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)> stream{nullptr, Mix_FreeMusic};
    };
    struct Effect {
        std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> samples{nullptr, Mix_FreeChunk};
        Uint64 lastStart = 0;
    };

    Mix_Music* music(const std::string& path);
    Effect& effect(const std::string& path);

    bool open_ = false, musicSuspended_ = false;
    std::map<std::string, Music> music_;
    std::map<std::string, Effect> effects_;
};
