#pragma once

namespace server {

class Config;

/// Throws at the first thing that the game or the server would stumble over later.
void checkRules(const Config& config);

}  // namespace server
