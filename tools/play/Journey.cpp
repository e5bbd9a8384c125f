#include "Journey.h"

#include <algorithm>
#include <ctime>

#include "AtRest.h"
#include "Player.h"
#include "headless/Failure.h"
#include "headless/Town.h"

using engine::Json;

namespace {

/// Whose turn it is until a script names another.
constexpr char kFirstPlayer[] = "first";

std::string made(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) fail("cannot make the folder {}: {}", folder, error.message());
    return folder;
}

}  // namespace

std::span<const Command<Journey>> Journey::commands() {
    // clang-format off
    static constexpr Command<Journey> kCommands[] = {
        {"given STATE [hints]", [](Journey& j, const Line& l) { j.given(l); }},
        {"restart [SECONDS]",   [](Journey& j, const Line& l) { j.restart(l); }},
        {"player NAME",         [](Journey& j, const Line& l) { j.player_ = l.text(1); }},
        {"channel TYPE [USER]", [](Journey& j, const Line& l) { j.chooseChannel(l); }},
        {"server stop|start|close|require|open [WHAT] [ADDRESS]",
                                [](Journey& j, const Line& l) { j.switchServer(l); }},
        {"expect-synced",       [](Journey& j, const Line&) { j.expectSynced(); }},
        {"remember-town",       [](Journey& j, const Line&) { j.rememberTown(); }},
        {"expect-remembered-town [NAME=VALUE] [NAME=VALUE] [NAME=VALUE]",
                                [](Journey& j, const Line& l) { j.expectRememberedTown(l); }},
        {"expect-kept-at-rest", [](Journey& j, const Line&) { j.expectKeptAtRest(); }},
        {"allow TEXT",          [](Journey& j, const Line& l) { j.allowed_.push_back(l.text(1)); }},
    };
    // clang-format on
    return kCommands;
}

Journey::Journey(Options options)
    : options_(std::move(options)),
      dataFolder_(made(options_.dataFolder.empty() ? scratch_.path() : options_.dataFolder)),
      clockFile_(dataFolder_ + "/clock"),
      clock_(clockFile_),
      player_(kFirstPlayer) {
    // A folder or a server that outlives the run may have seen the real time, and must not see it go back.
    if (!options_.dataFolder.empty() || !options_.server.empty()) {
        clock_.advance(std::max<int64_t>(0, std::time(nullptr) - clock_.seconds()));
    }
    if (options_.server.empty()) world_.emplace(clock_, dataFolder_, options_.seed);
}

void Journey::check(const Line& line) {
    if (!findCommand(commands(), line) && !findCommand(Player::commands(), line)) {
        fail("there is no command \"{}\"; --help lists them", line.name());
    }
}

std::string Journey::usage() {
    std::string text;
    for (const auto& command : commands()) text += fmt::format("  {}\n", command.usage);
    for (const auto& command : Player::commands()) text += fmt::format("  {}\n", command.usage);
    return text;
}

void Journey::run(const Line& line) {
    check(line);
    if (const auto* command = findCommand(commands(), line)) return command->run(*this, line);
    if (const Json output = ask(line); !output.isNull()) fmt::print("{}\n", output.write());
    std::fflush(stdout);
}

GameProcess& Journey::game() {
    if (device().game) return *device().game;
    Json setup = device().setup;
    setup.set("data", player_ == kFirstPlayer ? dataFolder_ : dataFolder_ + "/players/" + player_)
        .set("server", world_ ? world_->server().address() : options_.server)
        .set("clock", clockFile_)
        .set("out", options_.shotFolder)
        .set("seed", options_.seed)
        .set("size", options_.size)
        .set("spoil", options_.spoil)
        .set("verbose", options_.verbose);
    // From here on the account is the game's to keep or change.
    device().setup.erase("account");
    return device().game.emplace(setup, [this] {
        if (world_) world_->server().settleChat();
    });
}

void Journey::closeGame() {
    if (device().game) device().game->close();
    device().game.reset();
}

void Journey::closeGames() {
    for (auto& [name, device] : devices_) {
        if (device.game) device.game->close();
    }
}

Json Journey::ask(const Line& line) {
    const Json reply = game().run(line);
    for (const Json& name : reply["missing"]) {
        if (!isAllowed(name.asString())) missing_.push_back(name.asString());
    }
    for (const Json& text : reply["assertions"]) {
        if (!isAllowed(text.asString())) fail("Assert error: {}", text.asString());
    }
    if (reply.has("error")) fail("{}", reply["error"].asString());
    return reply["output"];
}

bool Journey::isAllowed(const std::string& fault) const {
    return std::ranges::any_of(allowed_, [&](const std::string& text) { return fault.find(text) != fault.npos; });
}

std::string Journey::describeScreen() {
    if (!device().game || !game().isAlive()) return "";
    const Json shot = game().run({"shot", "failure"});
    return fmt::format("  texts on the screen: {}\n  screenshot: {}\n", game().run({"texts"})["output"].write(),
                       shot.has("error") ? shot["error"].asString() : options_.shotFolder + "/failure.png");
}

LocalWorld& Journey::world() {
    if (!world_) fail("this needs the embedded server; leave out --server");
    return *world_;
}

void Journey::given(const Line& line) {
    if (line.text(2) != "" && line.text(2) != "hints") fail("only \"hints\" may follow the state");
    closeGame();
    const server::Credentials account = world().install(line.text(1));
    device().setup.set("hintsSeen", line.text(2).empty());
    device().setup.set("account", Json::object({{"passport", account.passport},
                                                {"channel", account.channel},
                                                {"password", account.password},
                                                {"md5", account.md5}}));
    enterTown();
}

void Journey::restart(const Line& line) {
    const double absence = line.seconds(1);
    const bool wasAtHome = device().game && ask({"figures"})["atHome"].asBool();
    closeGame();
    clock_.advance(absence);
    game();
    if (wasAtHome && !serverStopped_) enterTown();
}

void Journey::enterTown() {
    ask({"expect-town"});
    if (device().setup["hintsSeen"].asBool()) ask({"close-notice"});
}

void Journey::chooseChannel(const Line& line) {
    if (device().game) fail("the channel must be chosen before the game starts");
    device().setup.set("channel", line.text(1)).set("channelUser", line.text(2));
}

void Journey::switchServer(const Line& line) {
    const std::string& what = line.text(1);
    if (what == "close") return world().server().setGate({line.text(2), 0, ""});
    if (what == "require") return world().server().setGate({"", line.integer(2), line.text(3)});
    if (what == "open") return world().server().setGate({});
    const bool stop = what == "stop";
    if (!stop && what != "start") fail("the server can \"stop\", \"start\", \"close\", \"require\" and \"open\"");
    if (std::exchange(serverStopped_, stop) == stop) return;
    if (device().game) ask({"wait", "0.05"});  // so that no request is cut off half-way
    stop ? world().server().stop() : world().start();
}

// The game counts in whole seconds of its own, so it may finish a job a moment after the server has.
void Journey::expectSynced() {
    constexpr int kAttempts = 5;
    ask({"expect-town"});
    std::string differences;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ask({"wait", attempt == 0 ? "0.05" : "0.5"});
        const Json inGame = ask({"figures"});
        differences = town::differences(inGame["figures"], figuresOnServer(inGame["uid"].asString()));
        if (differences.empty()) return;
    }
    fail("the game and the server disagree:{}", differences);
}

Json Journey::figuresOnServer(const std::string& uid) {
    const auto onServer = world().server().summary(uid);
    if (!onServer) fail("the server does not know the player: {}", world().server().error());
    return town::serverFigures(*onServer);
}

void Journey::rememberTown() {
    const Json inGame = ask({"figures"});
    if (!inGame["atHome"].asBool()) fail("only the own town can be remembered");
    remembered_ = inGame["figures"];
}

// For what the server must work out by itself, such as the town that a tutorial has led to.
void Journey::expectRememberedTown(const Line& line) {
    if (remembered_.isNull()) fail("no town has been remembered");
    Json expected = remembered_;
    for (size_t index = 1; !line.text(index).empty(); ++index) {
        const std::string change = line.text(index);
        const size_t equals = change.rfind('=');
        if (equals == change.npos) fail("\"{}\" is not NAME=VALUE", change);
        expected.set(change.substr(0, equals), Line({"", change.substr(equals + 1)}).integer(1));
    }
    ask({"expect-town"});
    const std::string differences = town::differences(expected, figuresOnServer(ask({"figures"})["uid"].asString()));
    if (!differences.empty()) {
        fail("the server's town is not the one remembered:{}", differences);
    }
}

namespace {

/// The server's figures, but with oil and iron no higher than the game's while the game reads the server's clock late.
/// The login's reply may be read in the second after the one it was written in; the game then counts what a producer
/// has made up to a moment before the server's, and the server pays a few units more for a collection. Otherwise both
/// count alike, and every figure must match.
Json withLateClockForgiven(const Json& record, const server::PlayerSummary& onServer) {
    Json figures = town::serverFigures(onServer);
    if (record["clockBehind"].asInt64() <= 0) return figures;
    for (const char* resource : {"oil", "iron"}) {
        if (figures[resource].asInt64() > record["figures"][resource].asInt64())
            figures.set(resource, record["figures"][resource]);
    }
    return figures;
}

}  // namespace

// The record is of the moment that the game's figures last changed, and they held until the game was killed. The game
// may finish a job a moment after the server, so the server is asked about the seconds around it.
void Journey::expectKeptAtRest() {
    if (device().game) fail("the record must be read before the game starts");
    const std::string path = dataFolder_ + "/" + kAtRestFile;
    const Json record = AtRestRecord::read(path);
    std::filesystem::remove(path);
    // Flushed at once: the run may be killed at any moment.
    auto tell = [](const std::string& what) {
        fmt::print("{}\n", what);
        std::fflush(stdout);
    };
    if (record.isNull()) return tell("nothing recorded");
    if (record.has("undecided")) return tell("undecided: " + record["undecided"].asString());

    int64_t now = 0;
    server::Server asked({.dataFolder = dataFolder_ + "/server",
                          .clock = [&now] { return now; },
                          .seed = options_.seed,
                          .cheapPasswords = true});
    world().server().stop();
    if (!asked.start()) fail("the server's data cannot be read: {}", asked.error());
    std::string differences;
    for (const int64_t lag : {0, -1, 1, -2}) {
        now = record["time"].asInt64() + lag;
        const auto onServer = asked.summary(record["uid"].asString());
        if (!onServer) fail("the server does not know the player: {}", asked.error());
        differences = town::differences(record["figures"], withLateClockForgiven(record, *onServer));
        if (differences.empty()) break;
    }
    asked.stop();
    world().start();
    if (!differences.empty()) fail("the server has lost what the game had been told:{}", differences);
    tell("kept");
}
