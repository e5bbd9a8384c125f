/*
 * Turns the server's sign-in replies into the state that the calendar and reward windows read. The
 * calendar reply fills the months, milestones and price and may open the window. A reply to a
 * sign-in or a make-up replaces the stored rewards and then posts `kSigned`. Storing a reward does
 * not credit it: that takes a call to `AddRewardDate`.
 */
#include "economy/rewards/DailySignDateManager.h"

#include "app/WaitLayer.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "economy/hero/HeroDateManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"

using namespace engine;

namespace {

/// A gift comes as [kind, key, amount].
enum GiftField { kKind, kKey, kAmount };

std::vector<int> readNumbers(const Json& list) {
    std::vector<int> numbers;
    for (const Json& entry : list) numbers.push_back(entry.asInt());
    return numbers;
}

// The key is kept as the id whatever the kind, because crediting goes by id. The readable name is
// looked up by kind, and a kind other than "common" or "hero" leaves it empty.
CardReward readGift(const Json& gift, std::string_view kind) {
    CardReward reward{.id = gift[kKey].asString(), .num = gift[kAmount].asInt()};
    if (kind == "common") reward.type = DailySignDateManager::getType(reward.id);
    if (kind == "hero") reward.type = HeroDateManager::getInstance()->GetHeroName(reward.id);
    return reward;
}

/// Ends the wait for a reply, and tells the player if it is a refusal.
bool isGranted(const Json& reply) {
    // Comes before the verdict, so the wait ends on a refusal too.
    WaitLayer::removeWaitLayer();
    if (!isAccepted(reply)) showWarning(replyMessage(reply));
    return isAccepted(reply) && reply["data"].has("base_gifts");
}

}  // namespace

void DailySignDateManager::askForCalendar() {
    hub().requestServerData_DailySign({this, &DailySignDateManager::requestServerData_DailySign_Callback});
}

void DailySignDateManager::requestServerData_DailySign_Callback(const Json& reply) {
    const Json& data = reply["data"];
    // Returning here leaves the calendar from an earlier reply untouched.
    if (!isAccepted(reply) || !data.has("month")) return showWarning(replyMessage(reply));

    hub().setisReceiveDailySginDate(true);
    readMonths(data);
    // The manager outlives a single reply, so without this the milestones of a second one would be
    // appended to the first.
    rewardInfo_.clear();
    for (const Json& milestone : data["climax_gifts"]) {
        auto& lines = rewardInfo_.emplace_back();
        for (const Json& line : milestone) lines.push_back({line.asString()});
    }
    rewardTips_ = data["title"].asString();
    buQianCost_ = data["sign_cost"].asInt();

    // The player may have left home, or opened another panel, while the request was out.
    const bool isWelcome = hub().getGamePlace() == GamePlace::Home && !panelHost().hasOpenPanel();
    // While the landed flag is set, the window opens just if there is something to do: today is
    // unsigned or yesterday can be made up. With the flag clear it is wanted in any case.
    const bool isWanted = !hub().getisLandedDailySign() || !isToDaySign_ || isShowBuQian_;
    if (isWelcome && isWanted) panelHost().addDailySignLayer();
    // Cleared even if the window stayed shut, so the next reply counts as one the player asked for
    // unless the flag is set again.
    hub().setisLandedDailySign(false);
}

void DailySignDateManager::readMonths(const Json& data) {
    const int year = data["year"].asInt(), month = data["month"].asInt(), day = data["day"].asInt();
    curMonthInfo_ = {.year = year,
                     .month = month,
                     .day = day,
                     .firstDayWeek = data["first_day_week"].asInt(),
                     .monthDays = data["month_days"].asInt(),
                     .signedDays = readNumbers(data["same_month"])};
    // January steps back across the year: for 2024 and month 1 this gives 2023 and month 12. The
    // day keeps its default 0.
    beforeMonthInfo_ = {.year = month == 1 ? year - 1 : year,
                        .month = month == 1 ? 12 : month - 1,
                        .firstDayWeek = data["last_day_week"].asInt(),
                        .monthDays = data["last_month_days"].asInt(),
                        .signedDays = readNumbers(data["last_month"])};

    // On the 1st, yesterday is the last day of the month before; on the 15th it is entry 14 of
    // this month. A list too short to hold the day yields 0, which counts as unsigned.
    const int yesterday =
        day == 1 ? beforeMonthInfo_.entryOf(beforeMonthInfo_.monthDays) : curMonthInfo_.entryOf(day - 1);
    isShowBuQian_ = yesterday == 0;
    isToDaySign_ = curMonthInfo_.entryOf(day) != 0;
}

void DailySignDateManager::requestServerData_Sign_Callback(const Json& reply) {
    if (!isGranted(reply)) return;
    isToDaySign_ = true;
    // The rewards and the card flag must be in place before the post, because the sign-in window
    // picks its next step from them.
    ParseServerData(reply["data"]);
    Notifications::post(kSigned);
}

void DailySignDateManager::requestServerData_RemedySign_Callback(const Json& reply) {
    if (!isGranted(reply)) return;
    // The price is taken off the local count with the figure from the calendar reply: 50 gems at a
    // price of 20 become 30.
    hub().setGem(hub().getGem() - buQianCost_);
    panelHost().UpdatePlayInfo();
    isShowBuQian_ = false;
    ParseServerData(reply["data"]);
    Notifications::post(kSigned);
}

void DailySignDateManager::ParseServerData(const Json& data) {
    isFanPai_ = data.has("gift_cards");
    // Without cards the index keeps its former value, so it means something just while `isFanPai_`
    // is true.
    if (isFanPai_) selectCardIndex_ = data["card_id"].asInt();

    cardReward_.clear();
    for (const Json& card : data["gift_cards"]) {
        Rewards& group = cardReward_.emplace_back();
        // Gifts on cards are named as common ones, without a look at their kind field; base gifts
        // go by their own.
        for (const Json& gift : card) group.push_back(readGift(gift, "common"));
    }
    baseReward_.clear();
    for (const Json& gift : data["base_gifts"]) baseReward_.push_back(readGift(gift, gift[kKind].asString()));
}

std::string DailySignDateManager::getType(std::string_view key) {
    constexpr std::pair<std::string_view, const char*> kNames[] = {
        {"oil", "石油"}, {"gem", "宝石"}, {"iron", "铁矿"}, {"exp", "经验"}, {"skill_points", "技能书"}};
    for (const auto& [known, name] : kNames) {
        if (known == key) return name;
    }
    return {};
}

void DailySignDateManager::AddRewardDate(const Rewards& rewards) {
    // Matching is by id, so an entry with another id passes without effect: 5 "gem" and 30 "exp"
    // add just the 5 gems.
    for (const CardReward& reward : rewards) {
        if (reward.id == "oil") hub().AddOil(reward.num);
        if (reward.id == "iron") hub().AddIron(reward.num);
        if (reward.id == "gem") hub().setGem(hub().getGem() + reward.num);
        if (reward.id == "skill_points") hub().AddSkillPoint(reward.num);
    }
}
