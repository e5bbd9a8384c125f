#pragma once

#include <string_view>

#include "core/Geometry.h"

/// Where a shot leaves its shooter, by the direction that a unit faces or the angle of a turret.
/// Any other direction or angle gives the shooter's own position.
namespace muzzle {

engine::Vec2 ofHero(std::string_view direction);
engine::Vec2 ofRifleman(std::string_view direction);
/// Of a flamethrower, and of the figure on a sentry tower.
engine::Vec2 ofSmallArms(std::string_view direction);

engine::Vec2 ofMachineGun(int angle);
engine::Vec2 ofFireTower(int angle);
engine::Vec2 ofCannon(int angle);

}  // namespace muzzle
