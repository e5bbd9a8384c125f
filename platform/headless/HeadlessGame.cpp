/*
 * Runs the game without a window, on virtual time that step and stayInBackground advance. A step
 * first lets network and chat come to rest, then moves the clock and the Director by the same
 * amount, so the outcome does not hang on the machine's speed. Waiting, touching and typing are
 * built from frame, which is a step and a draw; skip takes long steps and draws nothing.
 * Screenshots go through rasterise, which draws on an offscreen surface.
 */
#include "headless/HeadlessGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chat/socket/SocketManager.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Text.h"
#include "headless/Failure.h"
#include "headless/OffscreenSurface.h"
#include "input/Keyboard.h"
#include "net/Http.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "storage/DiskFile.h"

using namespace engine;
using TouchDispatcher::Phase;

namespace {

/// One tick of the map.
constexpr float kLongFrame = 0.1f;
/// A finger stays down this long at least, and the game gets this long to react once it has lifted.
constexpr float kShortestTouch = 0.05f, kReactionTime = 0.15f;
// In game time; waitUntil checks its condition this often, and tapOn measures with it.
constexpr float kLookInterval = 0.05f;
/// Something that pulses never comes to rest.
constexpr float kLongestSettling = 1;

// Rounds to the nearest count: with frames of 0.1 s, 0.26 s makes three and 0.04 s none.
long framesIn(double seconds, float frame) { return std::lround(seconds / frame); }

// Whole names beat partial ones: if "OK" and "OK, later" both match "OK", only the first stays.
// `nth` counts from 1 in reading order; zero or less takes the last one found, and a number past
// the end finds nothing.
std::optional<Rect> choose(Screen::Kind kind, const std::string& name, int nth) {
    std::vector<Screen::Item> found = Screen().matching(kind, name);
    auto isWhole = [&](const Screen::Item& item) { return item.name == name; };
    if (std::ranges::any_of(found, isWhole)) std::erase_if(found, std::not_fn(isWhole));
    if (found.empty() || nth > std::ssize(found)) return std::nullopt;
    if (nth <= 0) return found.back().box;
    // The height is negated because y grows upwards. Rounding puts centres at 300.2 and 299.8 in
    // one row, where x then decides.
    std::ranges::stable_sort(
        found, {}, [](const Screen::Item& item) { return std::pair(-std::lround(item.box.center().y), item.box.x); });
    return found[nth - 1].box;
}

}  // namespace

HeadlessGame::HeadlessGame(VirtualClock& clock, const std::string& dataFolder, ChannelSettings channel, uint64_t seed)
    : StandInHost(dataFolder, std::move(channel)), clock_(clock) {
    // The replacement is global and refers to the caller's clock, which must therefore outlive
    // this object.
    Clock::replace([&clock] { return clock.microseconds(); });
    Random::seed(seed);
    Director::setFrameSize(kFramePixels);
}

HeadlessGame::~HeadlessGame() {
    mangler_.reset();
    // Requests still running may read the time, so they finish before the virtual clock is
    // withdrawn.
    Http::waitUntilIdle();
    Clock::replace({});
}

void HeadlessGame::step(float seconds) {
    // Replies to what the last step sent are in before time moves on, however long they really
    // took.
    Http::waitUntilIdle();
    settleChat();
    clock_.advance(seconds);
    if (mangler_) mangler_->release(seconds);
    Director::step(seconds);
    if (afterEachStep_) afterEachStep_();
}

void HeadlessGame::frame() {
    step(Director::frameInterval());
    Director::draw(false);
}

void HeadlessGame::wait(double seconds) {
    for (long left = framesIn(seconds, Director::frameInterval()); left > 0; --left) frame();
}

void HeadlessGame::skip(double seconds) {
    // A minute takes 600 steps.
    for (long left = framesIn(seconds, kLongFrame); left > 0; --left) step(kLongFrame);
}

bool HeadlessGame::waitUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is checked before any waiting, so one that already holds costs no time. A
    // limit of 0.2 s allows four waits and five checks.
    for (long left = framesIn(seconds, kLookInterval); !condition(); --left) {
        if (left <= 0) return false;
        wait(kLookInterval);
    }
    return true;
}

void HeadlessGame::settleChat() {
    Socket::SocketManager& chat = *Socket::SocketManager::getInstance();
    // The order follows a message's way: the connection attempt is over, what was sent is
    // delivered, the server's side settles if there was a delivery, and the game's side takes what
    // came back.
    chat.waitForAttempt();
    if (chat.waitUntilDelivered() && settleChatServer_) settleChatServer_();
    chat.waitUntilTaken();
}

void HeadlessGame::stayInBackground(double seconds) {
    enterBackground();
    Http::waitUntilIdle();
    // Only the clock jumps; the Director is not stepped, so the game meets the whole absence at
    // once on its return.
    clock_.advance(seconds);
    enterForeground();
    frame();
}

// Ends the current spoiling, returns its counts and starts anew if `percent` is above zero.
// Without a mangler before, the report stays empty. The counts are read first because the reset
// destroys them.
Json HeadlessGame::spoilReplies(uint32_t seed, int percent) {
    Json report;
    if (mangler_) {
        Json harmed = Json::object();
        for (const auto& [method, harms] : mangler_->harmed()) {
            Json counts = Json::object();
            for (const auto& [harm, count] : harms) counts.set(harm, count);
            harmed.set(method, counts);
        }
        Json seen = Json::object();
        for (const auto& [method, count] : mangler_->seen()) seen.set(method, count);
        report = Json::object({{"harmed", harmed}, {"seen", seen}});
    }
    mangler_.reset();
    if (percent > 0) mangler_ = std::make_unique<ReplyMangler>(seed, percent);
    return report;
}

// Both lists need the same length and at least one finger.
void HeadlessGame::stroke(const Fingers& from, const Fingers& to, float seconds, bool rest) {
    TouchDispatcher::dispatch(Phase::Began, from);
    const long frames = framesIn(std::max(seconds, kShortestTouch), Director::frameInterval());
    Fingers now = from;
    for (long i = 1; i <= frames; ++i) {
        frame();
        // The first finger speaks for all: if it has nowhere to go, no moves are sent during the
        // stroke.
        if (from[0].location == to[0].location) continue;
        for (size_t f = 0; f < now.size(); ++f) {
            // Reckoned from the start each time, so errors do not add up: with 10 frames from 0 to
            // 100, the third is at 30 and the last at the end point.
            now[f].location = from[f].location + (to[f].location - from[f].location) * (static_cast<float>(i) / frames);
        }
        TouchDispatcher::dispatch(Phase::Moved, now);
    }
    // Repeats the last position, so that the finger has stopped before it lifts and a drag does
    // not end at speed.
    if (rest) TouchDispatcher::dispatch(Phase::Moved, now);
    TouchDispatcher::dispatch(Phase::Ended, now);
    wait(kReactionTime);
}

void HeadlessGame::hold(Vec2 point, float seconds) { stroke({{0, point}}, {{0, point}}, seconds, false); }

void HeadlessGame::drag(Vec2 from, Vec2 to, float seconds, bool rest) { stroke({{0, from}}, {{0, to}}, seconds, rest); }

void HeadlessGame::pinch(Vec2 center, float factor) {
    // The fingers lie level with the centre: a factor of 2 takes each from 60 to 120 away.
    auto fingers = [&](float reach) { return Fingers{{0, center - Vec2(reach, 0)}, {1, center + Vec2(reach, 0)}}; };
    constexpr float kReach = 60, kSeconds = 0.3f;
    stroke(fingers(kReach), fingers(kReach * factor), kSeconds, true);
}

void HeadlessGame::tapOn(Screen::Kind kind, const std::string& name, int nth) {
    std::optional<Rect> box;
    float shownFor = 0;
    // At rest means the same box in two looks running, so something sliding in is not tapped where
    // it no longer is. One that keeps changing is taken after about a second; vanishing starts the
    // count again.
    auto isAtRest = [&] {
        const std::optional<Rect> before = std::exchange(box, choose(kind, name, nth));
        shownFor = box ? shownFor + kLookInterval : 0;
        return box && (box == before || shownFor > kLongestSettling);
    };
    if (!waitUntil(isAtRest)) fail("no {} \"{}\" to tap", kind == Screen::Kind::Text ? "text" : "picture", name);
    tap(box->center());
}

void HeadlessGame::type(std::string_view text) {
    while (!text.empty()) {
        // Asked again for each character, since the one before may have closed the field.
        if (!Keyboard::focus()) fail("no text field has the keyboard");
        const char32_t character = takeCharacter(text);
        if (character == U'\b') {
            Keyboard::deleteBackward();
        } else {
            Keyboard::insert(toUtf8(character));
        }
        frame();
    }
}

void HeadlessGame::setFramePixels(Size pixels) {
    framePixels_ = pixels;
    Director::setFrameSize(pixels);
}

std::optional<Size> HeadlessGame::readFramePixels(const std::string& text) {
    int width = 0, height = 0;
    char rest = 0;
    // The last %c catches trailing text: "800x600" fills two values and passes, "800x600px" fills
    // three and is refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) != 2 || width <= 0 || height <= 0) return {};
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

void HeadlessGame::rasterise() {
    openOffscreenSurface(framePixels_);
    Director::draw(true);
    finishRasterising();
}

void HeadlessGame::saveScreenshot(const std::string& path) {
    rasterise();
    const Image image{static_cast<int>(framePixels_.width), static_cast<int>(framePixels_.height),
                      Director::renderer().readPixels()};
    if (!replaceDiskFile(path, image.encodePng())) fail("cannot write {}: {}", path, std::strerror(errno));
}

void HeadlessGame::showAlert(const std::string& title, const std::string& text) {
    // Assertions are gathered instead of shown, each text once, in the order of first appearance.
    if (title != kAssertionTitle) return StandInHost::showAlert(title, text);
    if (std::ranges::find(assertions_, text) == assertions_.end()) assertions_.push_back(text);
}
