#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "Player.h"
#include "headless/Failure.h"
#include "headless/TutorialArrow.h"
#include "input/Keyboard.h"

using namespace engine;

namespace {

/// A text or button by its name, the middle of its box and its size.
using Shown = std::set<std::tuple<std::string, float, float, float, float>>;

/// What a touch would change: the buttons and the texts, with where they are.
Shown lookAt() {
    Shown shown;
    const Screen screen;
    for (const Screen::Item& item : screen.all()) {
        const Vec2 middle = item.box.center();
        if (item.kind != Screen::Kind::Picture)
            shown.emplace(item.name, middle.x, middle.y, item.box.width, item.box.height);
    }
    return shown;
}

/// The middles of what is in one and not in the other, to a few points: a counter that grows stays in its place.
std::set<std::pair<long, long>> placesThatDiffer(const Shown& one, const Shown& other) {
    constexpr float kGrain = 8;
    std::vector<Shown::value_type> differ;
    std::ranges::set_symmetric_difference(one, other, std::back_inserter(differ));
    std::set<std::pair<long, long>> places;
    for (const auto& [name, x, y, width, height] : differ)
        places.emplace(std::lround(x / kGrain), std::lround(y / kGrain));
    return places;
}

class Monkey {
public:
    explicit Monkey(Player& player) : game_(player.game), chance_(player.chance) {}

    void move() {
        const std::vector<Screen::Item> buttons = Screen().all(Screen::Kind::Button);
        const size_t roll = below(100);
        const Vec2 here = anywhere(), there = anywhere();
        if (Keyboard::focus() && roll < 50) {
            type();
        } else if (roll < 60 && !buttons.empty()) {
            game_.tap(favourite(buttons).box.center());
        } else if (roll < 84) {
            game_.tap(here);
        } else if (roll < 88) {
            game_.hold(here, between(0.3f, 1.5f));
        } else if (roll < 97) {
            game_.drag(here, there, between(0.1f, 0.6f));
        } else {
            game_.pinch(here, between(0.5f, 2));
        }
        game_.wait(between(0, 0.4f));
    }

    /// A screen still takes touches when a tap on something that asks for one changes what is shown. A loading screen
    /// gets its time first. As a player would, it follows the tutorial's arrow, then looks for a way out of what is
    /// open, and then tries anything from the top down; what does nothing (a greyed button, a sound switch, something
    /// under a box) only costs a try.
    void expectAnswers() {
        constexpr size_t kTries = 40;
        constexpr float kReaction = 1;
        // A reply may take its transfer's whole time limit, one minute, and the game's wait indicator takes all
        // touches until its reply or its own minute is up: while either lasts, the game is waiting, not stuck.
        constexpr float kLoading = 75, kWaitIndicator = 65;
        game_.waitUntil([] { return !Screen().all(Screen::Kind::Button).empty(); }, kLoading);
        game_.waitUntil([] { return !Screen().showsPicture("load_arrow.png"); }, kWaitIndicator);
        std::vector<std::pair<std::string, Rect>> tried;
        while (tried.size() < kTries) {
            // Clocks and counters change by themselves; what changes only after the tap is its answer.
            const Shown before = lookAt();
            game_.wait(kReaction);
            const Shown quiet = lookAt();
            const std::set<std::pair<long, long>> restless = placesThatDiffer(before, quiet);
            const std::optional<std::pair<std::string, Rect>> next = nextTry(tried);
            if (!next) break;
            game_.tap(next->second.center());
            game_.wait(kReaction);
            const std::set<std::pair<long, long>> changed = placesThatDiffer(quiet, lookAt());
            if (std::ranges::any_of(changed, [&](const auto& place) { return !restless.contains(place); })) return;
            tried.push_back(*next);
        }
        std::vector<std::string> names;
        for (const auto& [name, box] : tried) names.push_back(name);
        fail("the screen no longer takes touches: tapping these changed nothing: {}", fmt::join(names, ", "));
    }

private:
    std::optional<std::pair<std::string, Rect>> nextTry(const std::vector<std::pair<std::string, Rect>>& tried) {
        constexpr const char* kWaysOut[] = {"yes_3.png", "button_exit_0.png", "button_return_0.png",
                                            "shop_return_0.png"};
        if (Screen().matching(Screen::Kind::Picture, kTutorialArrow).size() == 1) {
            const std::pair<std::string, Rect> arrow("the tutorial's arrow", Rect(whereTheArrowPoints(game_), Size()));
            // A box can come up over what the arrow points at; then, as for a player, the box's own buttons count.
            if (std::ranges::find(tried, arrow) == tried.end()) return arrow;
        }
        const Screen screen;
        auto untried = [&](const Screen::Item& item) {
            return std::ranges::find(tried, std::pair(item.name, item.box)) == tried.end();
        };
        auto isWayOut = [&](const Screen::Item& item) {
            return std::ranges::any_of(kWaysOut, [&](const char* name) { return item.name.ends_with(name); });
        };
        const auto& items = screen.all();
        for (auto pass : {0, 1}) {
            for (auto item = items.rbegin(); item != items.rend(); ++item) {
                if (untried(*item) && (pass == 1 || isWayOut(*item))) return std::pair(item->name, item->box);
            }
        }
        return std::nullopt;
    }

    size_t below(size_t limit) { return chance_() % limit; }
    float between(float low, float high) { return low + (high - low) * below(1000) / 1000; }
    Vec2 anywhere() { return {between(0, windowSize().width), between(0, windowSize().height)}; }

    /// Those drawn last are the likeliest to be on top, and so to answer.
    const Screen::Item& favourite(const std::vector<Screen::Item>& buttons) {
        return buttons[std::max(below(buttons.size()), below(buttons.size()))];
    }

    void type() {
        constexpr const char* kKeys[] = {"a", "Z", "7", "城", "堡", " ", "&", "%", "\"", "😀", "\b", "\n"};
        for (size_t left = 1 + below(8); left > 0 && Keyboard::focus(); --left)
            game_.type(kKeys[below(std::size(kKeys))]);
    }

    HeadlessGame& game_;
    std::mt19937& chance_;
};

}  // namespace

void playLikeAMonkey(Player& player, int moves) {
    Monkey monkey(player);
    while (moves-- > 0) monkey.move();
    monkey.expectAnswers();
}
