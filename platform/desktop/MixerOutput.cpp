#include "desktop/MixerOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "core/Log.h"
#include "storage/Files.h"

using namespace engine;

namespace {

constexpr int kSampleRate = 44100, kBufferSamples = 1024, kChannels = 32;
constexpr int kForever = -1, kAnyChannel = -1;
/// Twenty guns that fire on one tick would add up to one distorted shot.
constexpr Uint64 kShortestRepeatMs = 40;

SDL_RWops* streamOver(const std::string& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

void logSoundLibraryNote(const char* file, int line, const char*, int, const char* format, ...) {
    char note[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(note, sizeof note, format, arguments);
    va_end(arguments);
    logDebug("sound library, {}:{}: {}", file, line, note);
}

/// The sound library writes its own complaints to the terminal when a machine has no sound card. We say that once, in
/// our own words, and keep its lines for the debug log. The library stays loaded, for the mixer to use.
void sendSoundLibraryNotesToLog() {
    using Handler = decltype(&logSoundLibraryNote);
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) library = dlopen("libasound.so.2", RTLD_LAZY);
    if (!library) return;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
    if (!setHandler) return;
    setHandler(logSoundLibraryNote);
}

}  // namespace

MixerOutput::MixerOutput() {
    sendSoundLibraryNotesToLog();
    open_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kBufferSamples) == 0;
    if (!open_) {
        logWarning("No sound device; playing in silence.");
        return;
    }
    Mix_AllocateChannels(kChannels);
    install(this);
}

MixerOutput::~MixerOutput() {
    if (!open_) return;
    install(nullptr);
    unloadAll();
    Mix_CloseAudio();
}

void MixerOutput::setSuspended(bool suspended) {
    if (!open_) return;
    if (suspended) {
        musicSuspended_ |= Mix_PlayingMusic() && !Mix_PausedMusic();
        Mix_PauseMusic();
        Mix_Pause(kAllChannels);
    } else {
        if (std::exchange(musicSuspended_, false)) Mix_ResumeMusic();
        Mix_Resume(kAllChannels);
    }
}

Mix_Music* MixerOutput::music(const std::string& path) {
    auto [entry, isNew] = music_.try_emplace(path);
    Music& music = entry->second;
    if (isNew) {
        music.bytes = Files::read(path).value_or("");
        music.stream.reset(Mix_LoadMUS_RW(streamOver(music.bytes), true));
        if (!music.stream) logWarning("Cannot play {}: {}", path, Mix_GetError());
    }
    return music.stream.get();
}

MixerOutput::Effect& MixerOutput::effect(const std::string& path) {
    auto [entry, isNew] = effects_.try_emplace(path);
    Effect& effect = entry->second;
    if (isNew) {
        effect.samples.reset(Mix_LoadWAV_RW(streamOver(Files::read(path).value_or("")), true));
        if (!effect.samples) logWarning("Cannot play {}: {}", path, Mix_GetError());
    }
    return effect;
}

void MixerOutput::playMusic(const std::string& path, bool loop) {
    if (Mix_Music* stream = music(path)) Mix_PlayMusic(stream, loop ? kForever : 1);
    Mix_ResumeMusic();
}

void MixerOutput::playEffect(const std::string& path, bool loop) {
    Effect& sound = effect(path);
    const Uint64 now = SDL_GetTicks64();
    if (!sound.samples || (!loop && now - sound.lastStart < kShortestRepeatMs)) return;
    sound.lastStart = now;
    Mix_PlayChannel(kAnyChannel, sound.samples.get(), loop ? kForever : 0);
}

// Nothing ever resumes an effect, and a paused one would hold its channel for good.
void MixerOutput::pauseAllEffects() { stopAllEffects(); }

void MixerOutput::unloadAll() {
    stopMusic();
    stopAllEffects();
    music_.clear();
    effects_.clear();
}
