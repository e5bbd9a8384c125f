// The buildings, decorations, shields and gift boxes that a player keeps for later.
#pragma once

#include "play/Context.h"

namespace server {

/// The tab that lists the kind: "build", "decor" or "coll".
std::string categoryOf(const Kind& kind);

/// Rounded up; 0 once the item has expired, and -1 if it never does.
int daysLeft(const Item& item, Seconds now);

/// Adds to the stack of that kind. A kind with "keep_days" lasts that long from now, with the whole of a live stack.
void storeItem(const Context& context, Player& player, const std::string& name, int count);

/// The same, with a message in the inbox that gives the reason.
void deliverItem(const Context& context, Player& player, const std::string& name, int count, const std::string& reason);

}  // namespace server
