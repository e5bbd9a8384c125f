#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

#include "Cases.h"
#include "common/Parameters.h"
#include "config/Config.h"
#include "config/DefaultFolder.h"
#include "game/FormBounds.h"
#include "play/BattleReport.h"

namespace {

constexpr int kAttackers = 4;
/// Each attacker's /24 is 127.0.(11 + its number).0, apart from the player's.
constexpr int kFirstAttackerNetwork = 11;
constexpr auto kLoadTime = std::chrono::seconds(6);
constexpr char kCampaign[] = "mission.attack_after_result", kRaid[] = "attack.attack_after_result";
/// The body that the front took before each method had a bound of its own, and the fields that fill it.
constexpr std::size_t kFormerLargestBody = 1 << 20;
constexpr std::size_t kEmptyFields = 170'000;
constexpr int kParses = 20;

std::string escaped(std::string_view text) {
    std::string bytes;
    for (const char byte : text) bytes += fmt::format("%{:02X}", static_cast<unsigned char>(byte));
    return bytes;
}

/// The fields that a game request by GET carries for the account, as a form.
std::string accountFields(const Account& account) {
    return "uid=" + account.uid + "&platform=linux&MacAddress=bench&passport=" + account.uid +
           "&password=" + account.password + "&md5=" + account.md5;
}

/// A form of the method with these fields, filled to its size by one more field, which no method reads.
std::string formOfSize(std::size_t size, const std::string& method, const std::string& fields) {
    std::string form = "method=" + method + "&" + fields + "&fill=";
    form.resize(std::max(size, form.size()), 'a');
    return form;
}

/// A campaign result of as many hero drops as fill a body of the former limit, as a stranger sends it again and again:
/// its refusal keeps the mission open.
std::string megabyteResult(const Account& account) {
    std::string form = "method=" + std::string(kCampaign) + "&uid=" + account.uid +
                       "&mid=0&result=" + R"({"base_data":0,"army_data":{"hero":{"100":[)";
    const std::string end = R"(0]},"soldiers":{},"spells":{},"clan":{"self":0,"other":0},"end":1},)"
                            R"("user_data":{"oil":0,"iron":0,"per":0,"cup":0,"stars":0,"skill_points":0}})";
    while (form.size() + end.size() + 2 < kFormerLargestBody) form += "0,";
    return form + end;
}

/// As many fields as a stranger fits into a body of the former limit, each of a name of its own and no value.
std::string emptyFields() {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string fields;
    for (std::size_t field = 0; field < kEmptyFields; ++field) {
        fields += '&';
        for (std::size_t rest = field, letter = 0; letter < 3; ++letter, rest /= kLetters.size())
            fields += kLetters[rest % kLetters.size()];
        fields += '=';
    }
    return fields;
}

struct Attacker {
    Route route;
    Account account;
    /// The defender of the raid that it has open.
    std::string opponent;
};

/// The longest result of each kind parsed in this process, as the game's worker parses it: the median in milliseconds.
double parseMilliseconds(const server::Config& config, const std::string& text) {
    Latencies parses;
    for (int parse = 0; parse < kParses; ++parse) {
        const auto start = Clock::now();
        try {
            const server::BattleReport report(config, text);
        } catch (...) {
            throw std::runtime_error("the longest result is malformed");
        }
        parses.add(millisecondsSince(start));
    }
    return parses.percentile(50);
}

}  // namespace

Json benchmarkLargeRequests(const std::string& program) {
    const server::Config config(server::defaultConfigFolder());
    const server::FormBounds bounds(config);
    const std::string longestCampaign = server::BattleReport::longestText(config, false);
    const std::string longestRaid = server::BattleReport::longestText(config, true);
    Json figures{{"parse_campaign_ms", rounded(parseMilliseconds(config, longestCampaign))},
                 {"parse_raid_ms", rounded(parseMilliseconds(config, longestRaid))}};

    const Folder folder;
    ServerProcess server(program, folder.path());
    const Route player(server.address(), kPlayerAddress);
    const Account own = quickAccount(player);
    std::vector<Attacker> attackers;
    for (int number = 0; number < kAttackers; ++number) {
        const Route route(server.address(), loopbackAddress((kFirstAttackerNetwork + number) * 256 + 1));
        Attacker attacker{route, quickAccount(route), ""};
        // The campaign's loads find a mission open; the raids open an attack in its place before theirs.
        if (!fetch(route, gameTarget(attacker.account, "mission.get_attack_before_info", "mid=0")))
            throw std::runtime_error("the mission is refused");
        attackers.push_back(std::move(attacker));
    }
    const auto raidOpponent = [&](Attacker& attacker) {
        const auto scene = fetch(attacker.route, gameTarget(attacker.account, "attack.get_attack_before_info", "oid="));
        if (!scene) throw std::runtime_error("the search is refused");
        attacker.opponent = (*scene)["data"]["user_data"].value("other_uid", "");
    };

    using Form = std::function<std::string(const Attacker&)>;
    const struct {
        const char* name;
        Form form;
        /// Opens a raid for each attacker first.
        bool raids = false;
    } loads[] = {
        {"alone", nullptr},
        {"megabyte_results", [](const Attacker& a) { return megabyteResult(a.account); }},
        {"empty_fields",
         [](const Attacker& a) { return "method=tutorial.step&step=1&" + accountFields(a.account) + emptyFields(); }},
        {"largest_campaign_results",
         [&](const Attacker& a) {
             return formOfSize(bounds.largestBody(kCampaign), kCampaign,
                               "uid=" + a.account.uid + "&mid=0&result=" + escaped(longestCampaign));
         }},
        {"largest_raid_results",
         [&](const Attacker& a) {
             return formOfSize(
                 bounds.largestBody(kRaid), kRaid,
                 "uid=" + a.account.uid + "&oid=" + a.opponent + "&index=-1&result=" + escaped(longestRaid));
         },
         true},
        {"largest_other_forms",
         [&](const Attacker& a) {
             return formOfSize(bounds.largestBody("tutorial.step"), "tutorial.step",
                               "step=1&" + accountFields(a.account));
         }},
        {"most_fields",
         [](const Attacker& a) {
             std::string form = "method=tutorial.step&step=1&" + accountFields(a.account);
             for (int field = 0; server::Parameters::fieldCount(form) < server::Parameters::kMostFields; ++field)
                 form += fmt::format("&f{}=1", field);
             return form;
         }},
    };
    for (const auto& load : loads) {
        if (load.raids) std::ranges::for_each(attackers, raidOpponent);
        std::vector<std::string> forms;
        for (const Attacker& attacker : attackers) forms.push_back(load.form ? load.form(attacker) : "");
        std::mutex lock;
        Latencies requests;
        std::map<unsigned, int> statuses;
        const Step step = [&](int client, int) {
            if (!load.form) return false;
            const auto start = Clock::now();
            const auto reply = fetchReply(attackers[client].route, "/game_api/", forms[client]);
            const std::lock_guard held(lock);
            requests.add(millisecondsSince(start));
            ++statuses[reply ? reply->status : 0];
            return true;
        };
        const Sample sample = heartbeatsDuring(player, own, load.form ? kAttackers : 0, step, kLoadTime);
        Json line{{"heartbeat_p50_ms", rounded(sample.heartbeats.percentile(50))},
                  {"heartbeat_p90_ms", rounded(sample.heartbeats.percentile(90))},
                  {"heartbeat_max_ms", rounded(sample.heartbeats.slowest())},
                  {"heartbeats", sample.heartbeats.count()},
                  {"heartbeat_errors", sample.errors}};
        if (load.form) {
            line["body_bytes"] = forms.front().size();
            line["requests"] = requests.count();
            line["request_p50_ms"] = rounded(requests.percentile(50));
            for (const auto& [status, count] : statuses) line["status_" + std::to_string(status)] = count;
        }
        figures[load.name] = line;
    }
    return figures;
}
