/*
 * Drives the game in an SDL window: run drains the events, plays a frame and sleeps, until a quit
 * event or the game itself ends the loop. Window events become changes between background and
 * foreground, text and a few keys go to Keyboard, and other events go to pointer_, which passes
 * gathered moves on in the next playFrame. While composing_ is set, an input method has unfinished
 * text and plain keys are ignored.
 */
#include "desktop/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "input/Keyboard.h"
#include "net/Http.h"

using namespace engine;

namespace {

// The longest that a closed game lingers for requests still under way.
constexpr float kLastRequestsSeconds = 3;

/// Hands the address to the desktop's opener as one argument; no shell sees it.
bool openInBrowser(std::string address) {
    // The argument list takes pointers to mutable characters, hence this array and the address
    // passed by value.
    char opener[] = "xdg-open";
    char* arguments[] = {opener, address.data(), nullptr};
    pid_t process = 0;
    if (posix_spawnp(&process, opener, nullptr, nullptr, arguments, environ) != 0) return false;
    // A child that nobody waits for would stay as a zombie. The detached thread reaps it without
    // holding up the game, so success means only that the opener started.
    std::thread([process] { waitpid(process, nullptr, 0); }).detach();
    return true;
}

}  // namespace

DesktopHost::DesktopHost(SDL_Window* window, const std::string& dataFolder, ChannelSettings channel)
    : StandInHost(dataFolder, std::move(channel)), window_(window), pointer_(window) {
    // SDL may begin with text input on; it should be on only while a field has the keyboard.
    SDL_StopTextInput();
    measureFrame();
}

void DesktopHost::run() {
    using Time = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<float>;
    Time::time_point lastFrame = Time::now();
    while (!closed_ && !wantsToExit()) {
        // Sleeps until something happens. With a null argument the event stays queued for the loop
        // below, and resetting lastFrame keeps the minimised time out of the next frame.
        if (isInBackground()) {
            SDL_WaitEvent(nullptr);
            lastFrame = Time::now();
        }
        for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
        if (isInBackground()) continue;

        // The time between two frame starts includes the sleep: starts at 100 ms and 116 ms make a
        // step of 0.016 s.
        const Time::time_point now = Time::now();
        playFrame(Seconds(now - std::exchange(lastFrame, now)).count());
        // A little short of the interval, so that a display of the same rate sets the pace.
        std::this_thread::sleep_for(Seconds(Director::frameInterval() * 0.95f) - (Time::now() - now));
    }
    // Hidden first, so that the window does not linger during the wait.
    SDL_HideWindow(window_);
    enterBackground();
    Http::waitUntilIdle(kLastRequestsSeconds);
}

void DesktopHost::playFrame(float seconds) {
    // Measured in pixels, which on a dense display outnumber the window's units. Doing it each
    // frame covers resizing without an event of its own.
    measureFrame();
    // Before the step, so that the game reacts to this frame's moves in this frame.
    pointer_.update(seconds);
    Director::step(seconds);
    Director::draw();
    SDL_GL_SwapWindow(window_);
}

void DesktopHost::measureFrame() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    Director::setFrameSize({width, height});
}

void DesktopHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT: handleWindow(event.window); break;
        case SDL_KEYDOWN: handleKey(event.key.keysym.sym); break;
        case SDL_TEXTEDITING:
            composing_ = event.edit.text[0] != '\0';
            Keyboard::compose(event.edit.text);
            break;
        case SDL_TEXTINPUT:
            // The unfinished text is cleared first, so that the final text replaces it instead of
            // joining it.
            if (std::exchange(composing_, false)) Keyboard::compose("");
            Keyboard::insert(event.text.text);
            break;
        default: pointer_.handle(event);
    }
}

void DesktopHost::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            // The button may be let go where the window no longer hears of it, so held fingers are
            // taken away now.
            pointer_.cancel();
            sound_.setSuspended(true);
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            sound_.setSuspended(false);
            enterForeground();
            break;
    }
}

// Characters arrive as SDL_TEXTINPUT; only keys that yield no text there are handled here.
void DesktopHost::handleKey(SDL_Keycode key) {
    if (composing_) return;  // the keys are the input method's
    if (key == SDLK_BACKSPACE) Keyboard::deleteBackward();
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) Keyboard::insert("\n");
}

void DesktopHost::showKeyboard(const Rect& field) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // The game's y grows upwards and the window's downwards. In a window 720 high, y = 0 maps to
    // 720 and the game's top edge to 0.
    const Transform toWindow = Transform::translation({0, height}) *
                               Transform::scaling(width / windowSize().width, -height / windowSize().height);
    const Rect box = toWindow.apply(field);
    SDL_Rect candidatesAt{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                          static_cast<int>(box.height)};
    composing_ = false;
    SDL_StartTextInput();
    SDL_SetTextInputRect(&candidatesAt);
}

// The address comes from a server, so it may name a web page and nothing else. What cannot be opened is shown.
void DesktopHost::openLink(const std::string& address) {
    const bool isWebPage = address.starts_with("http://") || address.starts_with("https://");
    if (!isWebPage || !openInBrowser(address)) StandInHost::openLink(address);
}
