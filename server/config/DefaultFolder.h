#pragma once

namespace server {

/// server/data of the source tree that this was built from.
const char* defaultConfigFolder();

}  // namespace server
