#pragma once

#include "common/Json.h"

namespace server {

/// Turns the compact tables of server/data into the tree that the game reads; docs/server.md lists the shorthands.
void expandTables(Json& tables);

}  // namespace server
