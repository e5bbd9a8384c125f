#pragma once

#include <string_view>

/// The degrees between two pictures of a turret's barrel; 0 for a building that is no turret.
constexpr int turretStep(std::string_view name) {
    if (name == "machine_gun" || name == "fire_tower") return 20;
    if (name == "cannon" || name == "antiaircraft_gun") return 30;
    return 0;
}

constexpr bool isTurret(std::string_view name) { return turretStep(name) != 0; }

/// The angle one step nearer to the goal, by the short way round.
constexpr int turnedToward(int angle, int goal, int step) {
    const bool isClockwise = (goal > angle) == (goal - angle <= 180 && angle - goal <= 180);
    return (angle + (isClockwise ? step : -step) + 360) % 360;
}
