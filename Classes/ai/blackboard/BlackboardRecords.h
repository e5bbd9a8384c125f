#pragma once

#include <string>

#include "ai/blackboard/AStar.h"
#include "core/Object.h"
#include "sprite/TileGeometry.h"

class TileMapSprite;

/// What a record tells a unit to do. Of several records, the one of the highest type is carried out.
enum class ENUM_BBRECORD_TYPE { Wait = 1, Move = 2, Attack = 3 };

/// An order for a unit that walks.
struct BBRECORD {
    ENUM_BBRECORD_TYPE type = ENUM_BBRECORD_TYPE::Wait;
    /// The cell to attack: the goal, or a wall on the way to it.
    stCPoint target;
    /// The cell that the walk was planned for.
    stCPoint goal;
    /// The cells still to walk.
    AStar::Path path;
};

/// An order for a flyer or a defence, which need no path.
struct BBRECORD_AIR {
    ENUM_BBRECORD_TYPE type = ENUM_BBRECORD_TYPE::Wait;
    engine::Weak<TileMapSprite> target;
};

/// A planned walk, kept for the next unit of that name that starts from the same cell.
struct BBRECORDCACH {
    stCPoint start, target;
    std::string unitName;
    BBRECORD record;
    /// In ticks.
    int age = 0;
};

inline stCPoint cellOf(const AStarNode& node) { return {node.m, node.n}; }
inline AStarNode nodeAt(stCPoint cell) { return {cell.m, cell.n}; }
