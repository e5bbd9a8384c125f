#pragma once

#include <string_view>

/// The degrees between two pictures of a turret's barrel; 0 for a building that is no turret.
constexpr int turretStep(std::string_view name) {
    if (name == "machine_gun" || name == "fire_tower") return 20;
    if (name == "cannon" || name == "antiaircraft_gun") return 30;
    return 0;
}

constexpr bool isTurret(std::string_view name) { return turretStep(name) != 0; }
