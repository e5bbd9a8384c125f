#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/StandInHost.h"
#include "headless/ReplyMangler.h"
#include "headless/Screen.h"
#include "headless/VirtualClock.h"
#include "input/TouchDispatcher.h"

/// A host with no window, for scripts, tests and benchmarks. It plays frames on a virtual clock as fast as it can and
/// acts as a player does, through touches. Requests in flight finish before the clock moves on, so runs repeat.
/// What cannot be done throws a Failure. Points are design points from the lower left.
class HeadlessGame : public StandInHost {
public:
    /// The frame size unless `setFramePixels` changes it. The design size is stretched to fit either way.
    static constexpr engine::Size kFramePixels{1200, 720};
    /// How long, in game time, anything waits for what it is looking for.
    static constexpr float kPatience = 10;

    HeadlessGame(VirtualClock& clock, const std::string& dataFolder, ChannelSettings channel = {}, uint64_t seed = 1);
    ~HeadlessGame() override;

    // --- Time ---

    /// One frame without drawing.
    void step(float seconds);
    /// One frame, drawn but not rasterised.
    void frame();
    void wait(double seconds);
    /// The same in long frames that are not drawn, for waits of minutes.
    void skip(double seconds);
    /// Plays frames until the condition holds; false if it does not within that time.
    bool waitUntil(const std::function<bool()>& condition, float seconds = kPatience);
    void stayInBackground(double seconds);
    /// Lets the chat come to rest, as every frame does before the clock moves on: what was sent reaches the server
    /// and is answered there, and what has come is ready for the game.
    void settleChat();
    /// How the server is made to answer what has reached it; without it only the game's own side comes to rest.
    void settleChatServerWith(std::function<void()> settle) { settleChatServer_ = std::move(settle); }

    // --- Network ---

    /// Spoils that percentage of the server's replies from now on (see ReplyMangler); 0 hands over those held back
    /// and stops. Returns what the last mangler did, or null.
    engine::Json spoilReplies(uint32_t seed, int percent);
    /// Called at the end of every frame.
    void afterEachStep(std::function<void()> call) { afterEachStep_ = std::move(call); }

    // --- Touches ---

    void tap(engine::Vec2 point) { hold(point, 0); }
    void hold(engine::Vec2 point, float seconds);
    /// Lets go in full motion, which flings, unless `rest` is set.
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds, bool rest = false);
    void pinch(engine::Vec2 center, float factor);
    /// Waits for a text or picture to show and come to rest, and taps it. Of several, whole texts go before parts and
    /// the topmost wins; or `nth`, from 1, counts them in reading order.
    void tapOn(Screen::Kind kind, const std::string& name, int nth = 0);
    /// Into the field that has the keyboard. "\n" is return and "\b" backspace.
    void type(std::string_view text);

    // --- Looking ---

    /// Draws and takes screenshots at this size from now on, as a phone with that screen would.
    void setFramePixels(engine::Size pixels);
    /// "1920x1080" as a size; nothing unless both are whole numbers above 0.
    static std::optional<engine::Size> readFramePixels(const std::string& text);

    /// Rasterises the present frame.
    void rasterise();
    void saveScreenshot(const std::string& path);
    /// The texts of the "Assert error" boxes since the last call. They are recorded instead of shown.
    std::vector<std::string> takeAssertions() { return std::exchange(assertions_, {}); }
    void showAlert(const std::string& title, const std::string& text) override;

private:
    using Fingers = std::vector<engine::TouchDispatcher::Finger>;

    /// Puts the fingers down, moves them straight to `to` in that time, and lifts them.
    void stroke(const Fingers& from, const Fingers& to, float seconds, bool rest);

    VirtualClock& clock_;
    std::function<void()> settleChatServer_;
    engine::Size framePixels_ = kFramePixels;
    std::vector<std::string> assertions_;
    std::unique_ptr<ReplyMangler> mangler_;
    std::function<void()> afterEachStep_;
};
