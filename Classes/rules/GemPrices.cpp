#include "GemPrices.h"

#include <algorithm>

// All of this is single precision on purpose: a double would differ by a gem at some band limits.

namespace {

float timePrice(float seconds) {
    if (seconds <= 3600) return ((seconds - 60) + 186) / 186;
    if (seconds <= 86400) return ((seconds - 100) + 346) / 346 + 10;
    if (seconds <= 259200) return ((seconds - 150) + 642) / 642 + 121;
    return ((seconds - 200) + 750) / 750 + 160;
}

float resourcePrice(float amount) {
    if (amount <= 887) return (amount + 13) / 225 + 1;
    if (amount <= 9774) return (amount + 1026) / 450 + 1;
    if (amount <= 99549) return (amount + 12051) / 900 + 1;
    if (amount <= 1016874) return (amount + 135897) / 1895 + 1;
    return (amount + 1248126) / 3750 + 1;
}

}  // namespace

int getGamfromTime(float seconds) { return std::max(1, static_cast<int>(timePrice(seconds))); }

int getGamfromRes(float amount) { return std::max(1, static_cast<int>(resourcePrice(amount))); }
