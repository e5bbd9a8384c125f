#pragma once

#include <string_view>

/// The four ways in which a unit of the blackboard AI thinks. Heroes and workers have none.
enum class UnitRole { None, Soldier, Bomber, AirAttacker, Doctor };

constexpr UnitRole roleOf(std::string_view name) {
    if (name == "swordman" || name == "rifleman" || name == "engineer" || name == "flamethrower" || name == "tank")
        return UnitRole::Soldier;
    if (name == "bomber") return UnitRole::Bomber;
    if (name == "airship" || name == "airplane") return UnitRole::AirAttacker;
    return name == "medicalballoon" ? UnitRole::Doctor : UnitRole::None;
}
