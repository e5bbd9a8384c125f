#pragma once

#include <string>

/// The clan world of the saved states grown as one /24 grows it by founding a clan for each of its accounts: that many
/// clans of one founder each, all under one name numbered as the game numbers a taken name, among that many players
/// all told, the others clanless and every other one a resident; with 4 accounts, asker0 to asker3, rich enough to
/// found clans for as long as a case runs. Installed into `folder`/data with the server library itself.
void installGrownWorld(const std::string& folder, int clans, int players);

/// The same world as played in for long: every player who is not a resident holds the town of the saved states' most
/// grown player, and every player has `raidsEach` raids in his battle log, each with its replay of about
/// `replayBytes`, kept in the file as the server keeps them.
void installLivedInWorld(const std::string& folder, int clans, int players, int raidsEach, int replayBytes);
