#pragma once

#include <string>

#include "data/GameTypes.h"
#include "json/Json.h"
#include "sprite/TileGeometry.h"

class HeadlessGame;

/// A battle that a test or a benchmark sets up without asking the server for an opponent. The game must be logged in.
///
///     Battlefield().add("cannon", {20, 20}).supply("tank", 2).enter(game);
///     Battlefield::drop("tank", {10, 20});
class Battlefield {
public:
    Battlefield();

    /// An enemy object on its corner tile; `extras` are further members of its record.
    Battlefield& add(const std::string& name, Tile corner, int level = 1, const engine::Json& extras = {});
    /// A closed ring of walls.
    Battlefield& enclose(Tile first, Tile last, int level = 1);
    /// Troops or spells for the attacker.
    Battlefield& supply(const std::string& name, int count);
    /// Any other member of the server's description of a battle.
    Battlefield& with(std::string_view key, engine::Json value);
    void enter(HeadlessGame& game, GamePlace place = GamePlace::Search) const;

    /// Selects the card of that troop, spell or hero, and drops one.
    static void drop(const std::string& name, Tile tile);

private:
    engine::Json data_;
};
