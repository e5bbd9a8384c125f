#pragma once

#include "play/Context.h"

namespace server {

/// The game plays the tutorial without telling the server. This takes a new player through the same steps ("tutorial"
/// in data/towns.json) by the ordinary rules, so that town and balances come out as the player saw them.
void playTutorial(Context& context, Player& player);

}  // namespace server
