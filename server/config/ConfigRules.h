#pragma once

namespace server {

class Config;

/// Throws at the first thing that the game or the server would stumble over later. Config runs it as it loads; it is
/// defined in play/ConfigRules.cpp, as it reads the tables the way the rules do, a new player's opening among them.
void checkRules(const Config& config);

}  // namespace server
