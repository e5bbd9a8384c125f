// The amounts that the game and the server each work out for themselves and must agree on.
#pragma once

#include <cstdint>
#include <string_view>

namespace rules {

/// The oil, and the iron, that the main base holds beside the stores.
inline constexpr int kBaseStorage = 1000;
inline constexpr int kOilPerTomb = 80;
/// In iron.
inline constexpr int kClanPrice = 5000;
inline constexpr int kMaxPlayerLevel = 99;

/// What an oil well or iron mine holds `elapsed` seconds after its last collection.
int producedAmount(std::int64_t elapsed, double secondsPerUnit, int capacity);

/// What a statue adds to an amount.
int statueBonus(int amount, int percent);

/// What comes back when something that cost `price` is cancelled.
int refund(int price, float fraction);

/// The oil or iron in a treasure pack: a share of the capacity, or for a share of 1 what fills the stores up.
int treasureAmount(float share, int stock, int capacity);

/// The protection that a shield adds; 0 for a name that is no shield.
int shieldSeconds(std::string_view name);

/// The attacker's change of trophies; `loss` is negative.
int trophiesWon(int stars, int gainForThreeStars, int loss);

}  // namespace rules
