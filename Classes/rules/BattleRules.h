// The limits of one battle that both the game and the server apply.
#pragma once

namespace rules {

/// Heroes that one attack may drop, each of them once.
inline constexpr int kHeroesPerBattle = 3;

/// A battle runs this long from the first drop, and the map ticks this often a second; a drop is timed in ticks.
inline constexpr int kBattleSeconds = 180, kTicksPerSecond = 10;

}  // namespace rules
