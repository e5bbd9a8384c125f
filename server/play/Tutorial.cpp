#include "play/Tutorial.h"

#include "play/Campaign.h"
#include "play/NewPlayer.h"
#include "play/Request.h"
#include "play/Schedule.h"
#include "play/Town.h"

namespace server {
namespace {

// The troops of this battle are lent by the game, so those trained before it stay in their camp.
constexpr char kFullVictory[] = R"({
    "base_data": 1, "user_data": {"oil": 1000000, "iron": 1000000, "per": 100, "stars": 3},
    "army_data": {"soldiers": {}, "spells": {}, "hero": {}, "clan": {"self": 0, "other": 0}, "end": 0}})";

void playStep(Context& context, Player& player, const Json& step) {
    const std::string method = step.at("method");
    if (method == "win_first_mission") {
        openMission(context, player, 0);
        return closeMission(context.config, player, BattleReport(context.config, kFullVictory));
    }
    Parameters parameters;
    for (const auto& [key, value] : step.items()) {
        parameters.set(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    // The tutorial's oil well is full as soon as it stands.
    Building* producer = method == "build.gain" ? objectAt(player.town, step.at("x"), step.at("y")) : nullptr;
    if (producer) producer->gainTime -= kDay;

    Request request{context, player, parameters};
    context.methods.at(method).handler(request);
    settle(context.config, player, context.now);
}

}  // namespace

void playTutorial(Context& context, Player& player) {
    const Player beginner = newPlayer(context.config, player.id, context.now);
    player.town = beginner.town;
    player.oil = beginner.oil;
    player.iron = beginner.iron;
    player.gems = beginner.gems;
    for (const Json& step : context.config.table("tutorial")) playStep(context, player, step);
}

}  // namespace server
