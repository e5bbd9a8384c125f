#include "Player.h"
#include "input/Keyboard.h"

using namespace engine;

namespace {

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

private:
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
}
