// The rules for heroes that both the game and the server apply.
#pragma once

#include <array>

namespace rules {

inline constexpr int kMostDefendingHeroes = 3;
/// Heroes that one attack may drop, each of them once.
inline constexpr int kHeroesPerBattle = 3;

/// In gems, for the cards of the draw from left to right.
inline constexpr std::array kHeroDrawPrices{50, 200, 400};

constexpr int skillBooksForHero(int level, int quality) { return quality + level / 2; }

}  // namespace rules
