// A stored building or decoration on its way from the inventory to the map. While it waits there, one of the hub's
// two package flags makes it free of charge.
#pragma once

#include <string>

void offerFromInventory(const std::string& type, const std::string& name, bool isDecoration);

/// Takes back one that still waits, so that its flag cannot be taken for something else.
void withdrawInventoryOffer();
