// The campaign.
#include "play/Campaign.h"
#include "play/Request.h"

namespace server {
namespace {

// The reply holds bare numbers, so the order of player.missions is all that ties a rating to its
// mission.
Json stars(Request& request) {
    Json stars = Json::array();
    for (const MissionRecord& record : request.player.missions) stars.push_back(record.stars);
    return {{"mission", stars}};
}

// Marks the attack as shown only after the scene has been opened; takeResult() relies on that
// mark.
Json start(Request& request) {
    Json scene = openMission(request, request.player, request.parameters.number("mid"));
    request.showAttackToSender();
    return scene;
}

Json takeResult(Request& request) {
    // The result has to name the mission that start() last showed to this sender. A report for
    // another mission changes nothing.
    require(request.attackShownToSender().mission == request.parameters.number("mid"), "没有正在进行的战斗");
    closeMission(request.config, request.player, BattleReport(request.config, request.parameters.raw("result")));
    return {};
}

}  // namespace

Methods missionMethods() {
    return {
        {"mission.get_mission_stars", {stars, kReportsProgress}},
        {"mission.get_attack_before_info", {start}},
        {"mission.attack_after_result", {takeResult, kComesWithoutPassword, {"result", BattleReport::missionBound}}},
    };
}

}  // namespace server
