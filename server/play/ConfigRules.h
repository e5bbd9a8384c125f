#pragma once

namespace server {

class Config;

/// Throws at the first thing that the game or the server would stumble over later. It reads the tables the way the
/// rules do, a new player's opening among them, so the game hands it to the Config that it loads.
void checkRules(const Config& config);

}  // namespace server
