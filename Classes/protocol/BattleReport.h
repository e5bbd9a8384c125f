#pragma once

class DataManager;

/// Posts the result of the attack or mission that has just ended: the loot, the stars and every drop with its tick
/// and tile, and for an attack also the damage and the tombs left behind. No reply is read.
void sendBattleReport(const DataManager& state);
