#pragma once

// What the research panels do to a laboratory.

#include "economy/research/UnitKind.h"

namespace engine {
class Node;
}

/// Has the spending gate take the price of the kind's next level and start the research.
void payForResearch(TileMapSprite* laboratory, UnitKind kind);

/// Fills the panel's card with the time left and its price as they are now.
void showResearchProgress(engine::Node& panel, const TileMapSprite* laboratory, UnitKind kind);

/// Charges for the time that is left now, and nothing once the research has ended by itself.
void finishResearchWithGems(TileMapSprite* laboratory);
