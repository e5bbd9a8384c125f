/*
 * Runs one game in a process of its own and answers the driver's requests one at a time. The first
 * message is the setup, from which serve builds the clock, the game and the player. After launch
 * and one frame it sends an empty object, and only then starts taking requests. carryOut turns
 * each request, a list of words, into a command and gives one reply; the loop ends when receive
 * yields nothing.
 */
#include "Player.h"

#include <sys/prctl.h>

#include <csignal>

#include "Channel.h"
#include "CrashReport.h"
#include "GameProcess.h"
#include "core/Log.h"
#include "headless/Failure.h"
#include "headless/Town.h"
#include "storage/Files.h"

using namespace engine;

namespace {

Json listOf(const std::vector<std::string>& texts) {
    Json list = Json::array();
    for (const std::string& text : texts) list.add(text);
    return list;
}

Json carryOut(Player& player, const Json& request) {
    std::vector<std::string> words;
    for (const Json& word : request) words.push_back(word.asString());
    const Line line(std::move(words));

    Json reply;
    try {
        // A Failure ends only this command: it becomes the reply's error, and the steps below
        // still run. Other exceptions pass through.
        findCommand(Player::commands(), line)->run(player, line);
    } catch (const Failure& failure) {
        reply.set("error", failure.what());
    }
    // The next player to take a turn finds what this one has sent.
    player.game.settleChat();
    // The exchange leaves the output empty, so a command that says nothing does not repeat the
    // last one's.
    reply.set("output", std::exchange(player.output, {}));
    reply.set("missing", listOf(Files::takeMissing()));
    reply.set("assertions", listOf(player.game.takeAssertions()));
    return reply;
}

void prepareStores(const Json& setup) {
    if (const Json& account = setup["account"]; !account.isNull()) {
        town::rememberAccount({account["passport"].asString(), account["channel"].asString(),
                               account["password"].asString(), account["md5"].asString()});
    }
    if (setup["hintsSeen"].asBool()) town::rememberHints();
}

}  // namespace

int Player::serve(const Program& program) {
    // Set first, so that the kernel kills this process if its parent dies during the setup or
    // later.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    reportCrashes();
    Channel driver(Channel::kGameEnd);
    const Json setup = driver.receive().value_or(Json());
    if (setup["verbose"].asBool()) setLogLevel(LogLevel::Debug);
    useServer(setup["server"].asString());
    ChannelSettings channel{.user = setup["channelUser"].asString()};
    if (setup.has("channel")) channel.type = setup["channel"].asString();

    const auto seed = static_cast<uint32_t>(setup["seed"].asInt64());
    VirtualClock clock(setup["clock"].asString());
    HeadlessGame game(clock, setup["data"].asString(), channel, seed);
    if (const auto pixels = HeadlessGame::readFramePixels(setup["size"].asString())) game.setFramePixels(*pixels);
    // This shares the request channel: the message received here is taken as the answer and
    // dropped, so it must come before the next request.
    game.settleChatServerWith([&driver] {
        driver.send(Json::object({{GameProcess::kSettleChat, true}}));
        driver.receive();
    });
    Player player{game, setup["out"].asString(), std::mt19937(seed), {}, setup["data"].asString()};
    prepareStores(setup);
    // This draws from the player's chance, so spoiling at the start shifts the monkey's later
    // random numbers for the same seed.
    if (const int spoil = setup["spoil"].asInt(); spoil > 0) game.spoilReplies(player.chance(), spoil);
    game.launch(program);
    game.frame();

    driver.send(Json::object());
    while (const std::optional<Json> request = driver.receive()) driver.send(carryOut(player, *request));
    game.enterBackground();
    return 0;
}
