// Items as the player sees them: in a row of the inventory, and as they come out of a gift box.
#pragma once

namespace engine {
class Json;
class Node;
}  // namespace engine

/// The values of an item's "t_limit" that are not a number of days.
enum TimeLimit { kPermanent = -1, kExpired = 0 };

/// Clears the row and draws an item of the server's goods into it.
void cellBackground(engine::Node* row, const engine::Json& item);

/// Shows a box's contents, {group: {id: amount}}, and credits the resources among them.
void unpackGiftBox(const engine::Json& contents);
