#pragma once

#include "core/Object.h"

class TileMapSprite;

/// The building whose action menu or panel is open, if any.
inline engine::Weak<TileMapSprite> tileMapSprite;
