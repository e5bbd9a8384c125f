#pragma once

#include <SDL.h>

#include "common/StandInHost.h"
#include "desktop/MixerOutput.h"
#include "desktop/Pointer.h"

/// The game in a window: its frame loop, keyboard and input method, and minimising as going to the background.
class DesktopHost : public StandInHost {
public:
    /// The window's OpenGL context is current.
    DesktopHost(SDL_Window* window, const std::string& dataFolder, ChannelSettings channel);

    /// Returns when the window has been closed and the server has heard of everything that the player did.
    void run();

    void showKeyboard(const engine::Rect& field) override;
    void hideKeyboard() override { SDL_StopTextInput(); }

private:
    void openLink(const std::string& address) override;

    void handle(const SDL_Event& event);
    void handleWindow(const SDL_WindowEvent& event);
    void handleKey(SDL_Keycode key);
    void playFrame(float seconds);
    void measureFrame();

    SDL_Window* window_;
    Pointer pointer_;
    MixerOutput sound_;
    bool closed_ = false, composing_ = false;
};
