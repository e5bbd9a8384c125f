#pragma once

#include <algorithm>
#include <vector>

#include "data/GameTypes.h"

/// The candidate with the smallest `distanceOf`, or null. Of equals it takes the one that building a heap brings to the
/// front, as recorded battles expect; a plain minimum would take another.
template <class Measure>
TileMapSprite* nearestOf(const SpriteList& candidates, Measure distanceOf) {
    struct Measured {
        decltype(distanceOf(nullptr)) distance;
        TileMapSprite* sprite;
    };
    std::vector<Measured> heap;
    heap.reserve(candidates.size());
    for (TileMapSprite* candidate : candidates) heap.push_back({distanceOf(candidate), candidate});
    std::make_heap(heap.begin(), heap.end(),
                   [](const Measured& a, const Measured& b) { return a.distance > b.distance; });
    return heap.empty() ? nullptr : heap.front().sprite;
}
