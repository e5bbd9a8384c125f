// The daily sign-in. Days are numbered by dayOf(); data/signin.json says what they bring.
#include <fmt/format.h>

#include <chrono>

#include "play/Inventory.h"
#include "play/Progress.h"
#include "play/Request.h"
#include "play/Wallet.h"

namespace server {
namespace {

namespace calendar = std::chrono;

// How many cards are shown; only one of them is granted.
constexpr int kCards = 3;
/// Enough for the two months that the calendar shows.
constexpr int kDaysKept = 62;

// Day 0 is 1 January 1970, the epoch of sys_days, so day numbers can be added and compared as
// plain integers.
calendar::sys_days dateOf(int day) { return calendar::sys_days(calendar::days(day)); }

/// 0 is Sunday.
unsigned weekdayOf(int day) { return calendar::weekday(dateOf(day)).c_encoding(); }

// Searches the whole list because the days need not be in order: a day made up later is appended
// behind newer ones.
bool hasSigned(const Player& player, int day) { return std::ranges::count(player.signIn.days, day) > 0; }

struct Month {
    unsigned firstWeekday;
    /// 1 or 0 for each day.
    std::vector<int> marks;
};

// Walks from the first to the last day of the month, both included, so the number of marks is also
// the month's length: 29 for February of a leap year.
Month monthOf(const Player& player, calendar::year_month month) {
    const int first = calendar::sys_days(month / 1).time_since_epoch().count();
    Month page{weekdayOf(first)};
    for (int day = first; dateOf(day) <= calendar::sys_days(month / calendar::last); ++day) {
        page.marks.push_back(hasSigned(player, day));
    }
    return page;
}

std::string milestoneName(const Json& milestone) {
    return fmt::format("连续签到{}天", milestone.at("days").get<int>());
}

// Each card is a list of lines: the milestone's name, then one line for each item with its count.
Json milestoneCards(const Config& config) {
    Json cards = Json::array();
    for (const Json& milestone : config.table("sign_milestones")) {
        Json lines = Json::array({milestoneName(milestone)});
        for (const auto& [name, count] : milestone.at("items").items()) {
            lines.push_back(fmt::format("{}x{}", config.kind(name).text("name_cn"), count.get<int>()));
        }
        cards.push_back(lines);
    }
    return cards;
}

Json info(Request& request) {
    const calendar::year_month_day today(dateOf(dayOf(request.now)));
    const calendar::year_month month = today.year() / today.month();
    // Subtracting a month from a year_month carries over the year, so January is followed back to
    // December of the year before.
    const Month current = monthOf(request.player, month), last = monthOf(request.player, month - calendar::months(1));
    return {{"year", static_cast<int>(today.year())},
            {"month", static_cast<unsigned>(today.month())},
            {"day", static_cast<unsigned>(today.day())},
            {"first_day_week", current.firstWeekday},
            {"month_days", current.marks.size()},
            {"same_month", current.marks},
            {"last_day_week", last.firstWeekday},
            {"last_month_days", last.marks.size()},
            {"last_month", last.marks},
            {"climax_gifts", milestoneCards(request.config)},
            {"title", request.config.table("sign_tips")},
            {"sign_cost", request.config.table("sign_cost")}};
}

/// Each milestone pays once in a run of signed days, and again whenever the run has gone on for the longest of them.
void payMilestones(Request& request) {
    Player& player = request.player;
    // The latest signed day, which is not always the one just added: after making up yesterday it
    // may be today. max() needs at least one day, and sign() adds one before calling.
    const int end = std::ranges::max(player.signIn.days);
    int start = end;
    while (hasSigned(player, start - 1)) --start;

    const Json& milestones = request.config.table("sign_milestones");
    // The last entry is taken as the longest, so the table must stay in rising order of days.
    const int round = milestones.back().at("days");
    for (const Json& milestone : milestones) {
        const int days = milestone.at("days");
        // A milestone never paid before gets a new entry of 0, a day far before any present run.
        int& paidOn = player.signIn.milestonesPaid[std::to_string(days)];
        // Skips a milestone that is not reached, or was paid in this run less than a round ago.
        // With a round of 7 and a run from day 100, the 3-day milestone pays on day 102, is
        // skipped through day 108 (108 - 102 = 6), and pays again on day 109.
        if (end - start + 1 < days || (paidOn >= start && end - paidOn < round)) continue;
        paidOn = end;
        for (const auto& [name, count] : milestone.at("items").items()) {
            deliverItem(request, player, name, count, milestoneName(milestone));
        }
    }
}

/// From {resource: amount} to the game's [kind, key, amount].
Json giftList(const Json& gifts) {
    Json list = Json::array();
    for (const auto& [resource, amount] : gifts.items()) list.push_back(Json::array({"common", resource, amount}));
    return list;
}

void grant(Request& request, const Json& gifts) {
    for (const auto& [resource, amount] : gifts.items()) credit(request.config, request.player, resource, amount);
}

Json dealCards(Request& request) {
    // A copy, so that shuffling leaves the shared configuration in its order.
    std::vector<Json> deck = request.config.table("sign_cards");
    request.chance.shuffle(deck);
    // Chosen among the cards that are shown, so "card_id" is a position in "gift_cards".
    const int granted = request.chance.between(0, kCards - 1);
    grant(request, deck.at(granted));

    Json cards = Json::array();
    for (int card = 0; card < kCards; ++card) cards.push_back(giftList(deck.at(card)));
    return {{"gift_cards", cards}, {"card_id", granted}};
}

Json sign(Request& request, int day) {
    std::vector<int>& days = request.player.signIn.days;
    // Drops days older than the calendar needs: signing day 1000 removes those before 938.
    std::erase_if(days, [day](int each) { return each < day - kDaysKept; });
    // Must precede payMilestones(), which reads the run from this list.
    days.push_back(day);
    payMilestones(request);

    // Seven entries indexed from Sunday as 0. The signed day decides, so making up yesterday
    // brings yesterday's gifts.
    const Json& weekday = request.config.table("sign_week").at(weekdayOf(day));
    // An entry without "cards" deals none. The reply is an object either way, so "base_gifts" can
    // be added to it.
    Json reply = weekday.value("cards", false) ? dealCards(request) : Json::object();
    grant(request, weekday.at("gifts"));
    reply["base_gifts"] = giftList(weekday.at("gifts"));
    return reply;
}

Json signToday(Request& request) {
    require(!hasSigned(request.player, dayOf(request.now)), "今天已经签到过了");
    return sign(request, dayOf(request.now));
}

// Only the day directly before today can be made up. The check for a double sign-in comes before
// the payment, so a refused repeat costs no gems.
Json makeUpYesterday(Request& request) {
    const int yesterday = dayOf(request.now) - 1;
    require(!hasSigned(request.player, yesterday), "昨天已经签到过了");
    pay(request.player, "gem", request.config.table("sign_cost"));
    return sign(request, yesterday);
}

}  // namespace

Methods signMethods() {
    return {
        {"sign.sign_info", {info}},
        {"sign.sign_in", {signToday}},
        {"sign.sign_renew", {makeUpYesterday}},
    };
}

}  // namespace server
