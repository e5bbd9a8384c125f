// The server's side of a battle: showing a base, and taking the one result for it.
#pragma once

#include "play/BattleReport.h"
#include "play/Context.h"

namespace server {

/// What every reply that opens a battle holds: the defender's base and the attacker's army.
Json battleScene(const Context& context, const Player& attacker, const Player& defender);

/// An attack that has ended, and whether a release of the clan's troops took any.
struct EndedAttack {
    OpenAttack attack;
    bool tookClanTroops = false;
};

/// Closes the open attack and takes the deployed army from the stock.
EndedAttack endAttack(const Config& config, Player& attacker, const BattleReport& report);

/// Opens an attack on another player and returns the reply that shows it.
Json openRaid(Context& context, Player& attacker, const Player& defender, bool isRevenge);

/// Settles the open attack on another player for both sides: loot, trophies, damage, shield, log and replay.
void closeRaid(Context& context, Player& attacker, const BattleReport& report);

/// Keeps the player's open attack, if he has one, from lapsing for a while: his account has been heard from.
void hearFrom(Player& attacker, Seconds now);

/// Ends up to `most` of the open attacks whose games have been silent for longer than a battle can last, as a login
/// would end them, those that lapsed first first: nothing else changes, and the scene that each keeps for its replay
/// goes. Given a network, only those whose bases were shown to a game on it.
void endLapsedAttacks(Context& context, std::size_t most, const std::string* network = nullptr);

}  // namespace server
