#pragma once

#include "core/Geometry.h"

/// One spot of a ring round a building, from which attackers spread out along the ring and then in rows across it.
struct AttackPoint {
    engine::Vec2 point, previous, next;
    /// How far each pair of users moves along the ring, and each full row across it.
    float alongStep = 0, acrossStep = 0;
    /// The users so far.
    int count = 0;
};

/// Where one attacker is to stand, and the spot of the ring that it shares with others.
struct AttackPlace {
    engine::Vec2 stand, spot;
};

/// A half-tile cell on the border of a building's block, as a point of the map.
struct SubPoint {
    engine::Vec2 point;
    int count = 0;
    int index = 0;
};
