/*
 * Plain integer and floating-point formulas without state; results are cut toward zero, not
 * rounded, and the other side must cut them likewise.
 */
#include "Economy.h"

#include <algorithm>

namespace rules {

int producedAmount(std::int64_t elapsed, double secondsPerUnit, int capacity) {
    if (elapsed <= 0 || secondsPerUnit <= 0) return 0;
    // The capacity is applied before the cast, so a very long absence cannot overflow the int.
    return static_cast<int>(std::min<double>(static_cast<double>(elapsed) / secondsPerUnit, capacity));
}

int statueBonus(int amount, int percent) { return static_cast<int>(std::int64_t{amount} * percent / 100); }

int refund(int price, float fraction) { return static_cast<int>(static_cast<float>(price) * fraction); }

int treasureAmount(float share, int stock, int capacity) {
    return share == 1.0f ? capacity - stock : static_cast<int>(static_cast<float>(capacity) * share);
}

int shieldSeconds(std::string_view name) {
    constexpr int kDay = 86400;
    if (name == "1d_shield") return kDay;
    if (name == "2d_shield") return 2 * kDay;
    return name == "1w_shield" ? 7 * kDay : 0;
}

int trophiesWon(int stars, int gainForThreeStars, int loss) {
    // Multiplies before dividing: 2 stars of 20 give 40 / 3 = 13.
    return stars == 0 ? loss : gainForThreeStars * stars / 3;
}

}  // namespace rules
