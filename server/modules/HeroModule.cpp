// The altar's requests and the hero draw.
#include <fmt/format.h>

#include "HeroRules.h"
#include "play/Notices.h"
#include "play/Request.h"
#include "play/Town.h"
#include "play/Wallet.h"

namespace server {
namespace {

// Both members are references. A change through hero lands in the player's own map entry, so the
// pair is of no use once that entry is erased.
struct OwnedHero {
    Hero& hero;
    const Kind& kind;
};

/// The hero that the request is about to change. The game does not read the reply, so the next heartbeat confirms it.
OwnedHero addressedHero(Request& request) {
    const auto owned = request.player.heroes.find(request.parameters.text("hero"));
    require(owned != request.player.heroes.end(), "您没有这位英雄");
    // Set here once, so that no handler that changes a hero through this function can forget it.
    request.player.heroesChanged = true;
    return {owned->second, request.config.kind(owned->first)};
}

// The flip comes before the count, so one check serves both directions. With a limit of 3 and
// three heroes on duty, switching on a fourth makes the count 4 and is refused, while switching
// one off makes it 2 and passes.
Json switchDuty(Request& request) {
    Hero& hero = addressedHero(request).hero;
    hero.defends = !hero.defends;
    const auto defends = [](const auto& owned) { return owned.second.defends; };
    require(std::ranges::count_if(request.player.heroes, defends) <= rules::kMostDefendingHeroes,
            "英雄防御不能超出3个");
    return {};
}

// The checks run from the altar to the hero's own limit to the altar's cap, and the cap can only
// be looked up for an altar level above 0.
Json raiseLevel(Request& request) {
    const auto [hero, kind] = addressedHero(request);
    const int altarLevel = highestLevel(request.player.town, "hero_altar");
    require(altarLevel > 0, "请建造英雄祭坛");
    require(hero.level < kind.maxLevel, "英雄已经满级");
    require(hero.level < request.config.kind("hero_altar").number(altarLevel, "hero_level_cap"), "请提高英雄祭坛等级");

    // Raised before the cost is read, because a cost is stored with the level it leads to: going
    // from level 4 to 5 pays the "upgrade_cost" of level 5.
    ++hero.level;
    // Two parallel lists: the cost at position i is paid in the resource at position i, so both
    // must have the same order and length.
    const Json &resources = kind.value("produce_resource"), &costs = kind.value(hero.level, "upgrade_cost");
    for (std::size_t i = 0; i < resources.size(); ++i) pay(request.player, resources.at(i), costs.at(i));
    return {};
}

// A skill's levels are string keys in the "hero_skill" table, next to "Max_Level". As with hero
// levels, the cost belongs to the level reached: from skill 2 to 3, the entry "3" is charged.
Json raiseSkill(Request& request) {
    const auto [hero, kind] = addressedHero(request);
    const Json& skill = request.config.forGame().at("hero_skill").at(kind.text("Skill"));
    require(hero.skill < skill.at("Max_Level").get<int>(), "技能已经满级");
    ++hero.skill;
    pay(request.player, "skill_points", skill.at(std::to_string(hero.skill)).at("Upgrade_Cost"));
    return {};
}

Json recycle(Request& request) {
    const auto [hero, kind] = addressedHero(request);
    require(!hero.overTime, "限时英雄不能回收");
    // The credit must precede the erase, since hero refers into the map entry that the erase
    // destroys.
    credit(request.config, request.player, "skill_points",
           rules::skillBooksForHero(hero.level, kind.number("Quality")));
    request.player.heroes.erase(kind.name);
    return {};
}

// Puts a pointer to each prize into the lots as many times as its weight says. Weights 3 and 1
// give four lots, three of them for the first prize; a weight of 0 gives none. The result refers
// into prizes, so the table has to outlive it.
const Json& pickPrize(Chance& chance, const Json& prizes) {
    std::vector<const Json*> lots;
    for (const Json& prize : prizes) lots.insert(lots.end(), prize.at("weight").get<std::size_t>(), &prize);
    return *chance.pick(lots);
}

// Stars are matched against "Quality" exactly. The candidates point into the configuration, so the
// returned reference stays good after the local list is gone.
const Kind& pickHero(Request& request, int stars) {
    std::vector<const Kind*> candidates;
    for (const Kind& kind : request.config.kinds()) {
        if (kind.type == "hero" && kind.number("Quality") == stars) candidates.push_back(&kind);
    }
    require(!candidates.empty(), "暂时没有可以召集的英雄");
    return *request.chance.pick(candidates);
}

// The hero is not granted here: the message carries its name, and collecting the message is what
// adds it to the roster.
void sendToInbox(Request& request, const Kind& hero) {
    std::vector<Message>& inbox = request.player.inbox.edit();
    // Takes the lowest number that no message uses as its id. With "1", "2" and "4" in the inbox,
    // the new one becomes "3". Numbers of collected messages are thus used again.
    int number = 1;
    while (std::ranges::count(inbox, std::to_string(number), &Message::id) > 0) ++number;
    const std::string text = fmt::format("{}星英雄{}响应了您的召集", hero.number("Quality"), hero.text("name_cn"));
    inbox.push_back(
        {.type = "hero", .id = std::to_string(number), .text = text, .time = request.now, .hero = hero.name});
    notify(request.player, "notice", text);
}

/// The reply is a list, but the game prints all its entries on one spot, so it holds a single prize.
Json draw(Request& request) {
    const int price = request.parameters.number("chips");
    // Passing this also limits the key that is looked up in the "draw" table below to the listed
    // prices.
    require(std::ranges::count(rules::kHeroDrawPrices, price) > 0, "没有这种召集");
    pay(request.player, "gem", price);

    const Json& prize = pickPrize(request.chance, request.config.table("draw").at(std::to_string(price)));
    // A prize has one of two forms: "stars" calls for a random hero of that quality, otherwise
    // "goods" and "amount" name a resource that is credited at once.
    if (prize.contains("stars")) {
        const Kind& hero = pickHero(request, prize.at("stars"));
        sendToInbox(request, hero);
        return Json::array({Json::array({"hero", hero.name, 1})});
    }
    credit(request.config, request.player, prize.at("goods"), prize.at("amount"));
    return Json::array({Json::array({"common", prize.at("goods"), prize.at("amount")})});
}

}  // namespace

Methods heroMethods() {
    return {
        {"hero.switch_state", {switchDuty}}, {"hero.upgrade", {raiseLevel}}, {"hero.upgrade_skill", {raiseSkill}},
        {"hero.recycle", {recycle}},         {"hero.draw", {draw}},
    };
}

}  // namespace server
