/*
 * Does the colour arithmetic for shading and resolves the names and hex codes that scripts use.
 * Palette::define resolves its value through find, so a colour may be given as the name of one
 * defined earlier.
 */
#include "pictures/Palette.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pack {

Colour Colour::mixed(const Colour& other, double share) const {
    return {std::lerp(red, other.red, share), std::lerp(green, other.green, share), std::lerp(blue, other.blue, share),
            alpha};
}

// An amount of 0.5 takes a red of 0.5 to 0.65, then 40% of the way to a warm white, which gives
// 0.79.
Colour Colour::lighter(double amount) const {
    const auto raised = [&](double value) { return std::min(1.0, value * (1 + amount * 0.6)); };
    return Colour{raised(red), raised(green), raised(blue), alpha}.mixed({1, 1, 0.92}, amount * 0.8);
}

// The power lowers weak channels by a larger share than strong ones, which deepens the hue. An
// amount of 0 changes nothing.
Colour Colour::darker(double amount) const {
    const auto lowered = [&](double value) { return std::pow(value, 1 + amount) * (1 - amount * 0.55); };
    return Colour{lowered(red), lowered(green), lowered(blue), alpha}.mixed(
        kInk, amount * amount * (0.55 + 0.45 * blue * green));
}

std::string Colour::hex() const {
    return fmt::format("#{:02x}{:02x}{:02x}", std::lround(red * 255), std::lround(green * 255),
                       std::lround(blue * 255));
}

void Palette::define(const Line& line) {
    if (!colours_.emplace(line.word(1), find(line.word(2), line)).second) line.fail("this colour is already defined");
}

Colour Palette::find(const std::string& name, const Line& user) const {
    if (colours_.contains(name)) return colours_.at(name);
    // "#ffcc00" becomes "#ffcc00ff" and so opaque. Parsing must reach the last digit, which
    // rejects "#12345g".
    const std::string digits = name.size() == 7 ? name + "ff" : name;
    uint32_t value = 0;
    if (digits.size() != 9 || digits[0] != '#' || std::from_chars(&digits[1], &digits[9], value, 16).ptr != &digits[9])
        user.fail("'" + name + "' is not a colour");
    const auto channel = [&](int shift) { return (value >> shift & 255) / 255.0; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

// `hex` leaves alpha out, so it is added here. The map is sorted, so the order of definitions has
// no influence.
std::string Palette::fingerprint() const {
    std::string all;
    for (const auto& [name, colour] : colours_) all += fmt::format("{}{}{}", name, colour.hex(), colour.alpha);
    return all;
}

}  // namespace pack
