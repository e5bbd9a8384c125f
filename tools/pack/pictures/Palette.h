#pragma once

#include <map>
#include <string>

#include "core/Source.h"

namespace pack {

struct Colour {
    double red = 0, green = 0, blue = 0, alpha = 1;

    Colour mixed(const Colour& other, double share) const;
    /// Light is warm and shade is cool, which keeps the tones of one colour lively.
    Colour lighter(double amount) const;
    Colour darker(double amount) const;
    Colour faded(double opacity) const { return {red, green, blue, alpha * opacity}; }
    std::string hex() const;
};

inline constexpr Colour kWhite{1, 1, 1};
/// Of outlines and shadows.
inline constexpr Colour kInk{0.11, 0.13, 0.2};

/// The named colours of the interface.
class Palette {
public:
    /// Takes a line `colour NAME #rrggbb`.
    void define(const Line& line);
    /// A name, "#rrggbb" or "#rrggbbaa".
    Colour find(const std::string& name, const Line& user) const;
    const std::map<std::string, Colour>& colours() const { return colours_; }
    std::string fingerprint() const;

private:
    std::map<std::string, Colour> colours_;
};

}  // namespace pack
