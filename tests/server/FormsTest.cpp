#include <fmt/core.h>

#include <chrono>
#include <future>
#include <memory>

#include "HeldTurns.h"
#include "ServerTest.h"
#include "common/Parameters.h"
#include "config/Config.h"
#include "config/DefaultFolder.h"
#include "game/FormBounds.h"
#include "play/BattleReport.h"
#include "support/Wire.h"

namespace {

using server::Parameters;

constexpr char kCampaign[] = "mission.attack_after_result";
constexpr char kRaid[] = "attack.attack_after_result";

/// Every byte as %XX, which makes a text as long as a form may carry it.
std::string escaped(std::string_view text) {
    std::string bytes;
    for (const char byte : text) bytes += fmt::format("%{:02X}", static_cast<unsigned char>(byte));
    return bytes;
}

/// A form of the method with these fields, filled to its size by one more field, which no method reads.
std::string formOfSize(std::size_t size, const std::string& method, const std::string& fields) {
    std::string form = "method=" + std::string(method) + "&" + fields + "&fill=";
    EXPECT_LE(form.size(), size);
    form.resize(std::max(size, form.size()), 'a');
    return form;
}

/// A game request of the account for the heartbeat, with as many fields in all as asked, each more "fN=1".
std::string withFields(const server::Credentials& account, std::size_t count) {
    std::string fields = "f0=1";
    const std::size_t own = Parameters::fieldCount(gameQuery(account, "attack.refresh", fields));
    for (std::size_t field = own; field < count; ++field) fields += fmt::format("&f{}=1", field);
    return gameQuery(account, "attack.refresh", fields).substr(std::string_view("/game_api/?").size());
}

/// Whether a request is answered while the game's turns are held, which it is only if the game never sees it.
HttpReply answeredWithoutTheGame(HeldTurns& held, const std::string& address, const std::string& target,
                                 const std::optional<std::string>& form = {}) {
    held.hold();
    auto answer = std::async(std::launch::async, [&] { return fetch(address, target, form); });
    const bool isAnswered = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    held.letGo();
    EXPECT_TRUE(isAnswered) << target;
    return answer.get();
}

std::string messageOf(const Json& reply) { return reply["data"].is_object() ? reply["data"].value("msg", "") : ""; }

/// A server whose game's turns a test can hold up, beside the bounds of what the game sends.
class Forms : public ServerTest {
protected:
    Forms() : Forms(std::make_shared<HeldTurns>()) {}
    explicit Forms(std::shared_ptr<HeldTurns> held)
        : ServerTest([held](server::Options& options) {
              options.clock = [held, clock = options.clock] {
                  held->pass();
                  return clock();
              };
          }),
          held_(std::move(held)) {}

    const server::Config config_{server::defaultConfigFolder()};
    const server::FormBounds bounds_{config_};
    std::shared_ptr<HeldTurns> held_;
};

Json smallReport() {
    return Json::parse(R"({"base_data": 0, "army_data": {"hero": {}, "soldiers": {}, "spells": {},
        "clan": {"self": 0, "other": 0}, "end": 10},
        "user_data": {"oil": 0, "iron": 0, "per": 10, "cup": 0, "stars": 0, "skill_points": 0}})");
}

}  // namespace

// Each method takes the largest form that the game can send for it, and not a byte more: a larger body is refused
// before it is read into fields, let alone parsed as a battle, and changes nothing.
TEST_F(Forms, TakesTheLargestFormOfEachMethodAndRefusesALargerOneUnread) {
    given("starter");
    call("mission.get_attack_before_info", "mid=1");
    const server::PlayerSummary before = me();
    const std::string campaign =
        "uid=" + account_.uid() + "&mid=1&result=" + escaped(server::BattleReport::longestText(config_, false));
    const std::string raid = "uid=" + account_.uid() +
                             "&oid=30000&index=-1&result=" + escaped(server::BattleReport::longestText(config_, true));
    const std::size_t other = Parameters::kLongestForm;
    const struct {
        const char* what;
        std::string form;
        int status;
    } cases[] = {
        {"the longest campaign result", formOfSize(bounds_.largestBody(kCampaign), kCampaign, campaign), 200},
        {"a byte more", formOfSize(bounds_.largestBody(kCampaign) + 1, kCampaign, campaign), 413},
        {"the longest raid result", formOfSize(bounds_.largestBody(kRaid), kRaid, raid), 200},
        {"a byte more", formOfSize(bounds_.largestBody(kRaid) + 1, kRaid, raid), 413},
        // It reaches the game, which finds no password in it.
        {"the largest form of another method", formOfSize(other, "tutorial.step", "step=1"), 403},
        {"a byte more", formOfSize(other + 1, "tutorial.step", "step=1"), 413},
        {"no method", std::string(other + 1, 'a'), 413},
    };
    for (const auto& c : cases) {
        const HttpReply reply = fetch(server_.address(), "/game_api/", c.form);
        EXPECT_EQ(reply.status, c.status) << c.what << ", " << c.form.size() << " bytes";
    }
    EXPECT_TRUE(me() == before);
    EXPECT_TRUE(post(kCampaign, "mid=1", smallReport()));
}

// The front refuses what is past the largest form of any method as soon as the header says so, and a request that
// brings no form brings no body.
TEST_F(Forms, RefusesABodyPastEveryMethodsBoundBeforeItComes) {
    const int port = std::stoi(server_.address().substr(server_.address().rfind(':') + 1));
    const struct {
        const char* what;
        std::string header;
    } cases[] = {
        {"a form past the largest", fmt::format("POST /game_api/ HTTP/1.1\r\nHost: here\r\nContent-Length: {}\r\n\r\n",
                                                bounds_.largestBody() + 1)},
        {"a body to a path that takes none", "POST /login_status/ HTTP/1.1\r\nHost: here\r\nContent-Length: 1\r\n\r\n"},
        {"a chunk to a path that takes none",
         "POST /login_status/ HTTP/1.1\r\nHost: here\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n"},
        {"a body with a GET",
         "GET /game_api/?method=attack.refresh HTTP/1.1\r\nHost: here\r\nContent-Length: 1\r\n\r\n"},
    };
    for (const auto& c : cases) {
        Wire wire = Wire::to(port);
        wire.write(c.header);
        EXPECT_TRUE(wire.read(12).ends_with("413")) << c.what;
    }
}

// A field longer than its method takes gets the game's own refusal at once, without a turn of the game, and changes
// nothing.
TEST_F(Forms, RefusesAFieldPastItsBoundInTheGamesWordsWithoutTheGame) {
    given("starter");
    call("mission.get_attack_before_info", "mid=1");
    const server::PlayerSummary before = me();
    const std::size_t longest = server::BattleReport::missionBound(config_);
    const std::string form = "method=" + std::string(kCampaign) + "&uid=" + account_.uid() +
                             "&mid=1&result=" + std::string(longest + 1, 'a');
    ASSERT_LE(form.size(), bounds_.largestBody(kCampaign));
    const HttpReply reply = answeredWithoutTheGame(*held_, server_.address(), "/game_api/", form);
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body["return_code"], 0);
    EXPECT_EQ(messageOf(reply.body), "参数 result 过长");
    EXPECT_TRUE(me() == before);
    EXPECT_TRUE(post(kCampaign, "mid=1", smallReport()));
}

// A form of more fields than the game sends is refused before its fields are read or the game sees it: whatever it
// holds, it cannot be a request of the game.
TEST_F(Forms, RefusesAFormOfMoreFieldsThanTheGameSendsBeforeReadingThem) {
    given("starter");
    EXPECT_EQ(
        fetch(server_.address(), "/game_api/?" + withFields(account_, Parameters::kMostFields)).body["return_code"], 0);
    EXPECT_EQ(fetch(server_.address(), "/game_api/", withFields(account_, Parameters::kMostFields)).body["return_code"],
              0);
    const struct {
        const char* what;
        std::string target;
        std::optional<std::string> form;
        int status;
    } cases[] = {
        {"a field more in a query", "/game_api/?" + withFields(account_, Parameters::kMostFields + 1), {}, 414},
        {"a field more in a form", "/game_api/", withFields(account_, Parameters::kMostFields + 1), 413},
        {"170,000 empty fields", "/game_api/", "method=tutorial.step" + std::string(170'000, '&'), 413},
        {"a field more at a login", "/passport_publish/login.sa?user=a&password=b" + std::string(15, '&'), {}, 414},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answeredWithoutTheGame(*held_, server_.address(), c.target, c.form).status, c.status) << c.what;
}
