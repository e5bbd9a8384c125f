/*
 * Looks players up for a transaction, either as stored or ready to be changed with due jobs
 * settled up to the transaction's time.
 */
#include "play/Context.h"

#include "common/Refusal.h"
#include "play/Schedule.h"

namespace server {

Player& Context::editPlayer(const std::string& id) {
    // Called for its refusal alone, before the id reaches edit().
    findPlayer(id);
    Player& player = *world.players.edit(id);
    settle(config, player, now);
    return player;
}

const Player& Context::findPlayer(const std::string& id) const {
    const Player* player = world.players.find(id);
    require(player, "没有找到这名玩家");
    return *player;
}

}  // namespace server
