#include "Server.h"

#include <algorithm>

#include "chat/ChatFront.h"
#include "config/DefaultFolder.h"
#include "core/Game.h"
#include "http/HttpFront.h"
#include "play/SavedState.h"
#include "play/Schedule.h"

namespace server {
namespace {

PlayerSummary summarise(const Player& player) {
    PlayerSummary summary{player.oil, player.iron, player.gems, {}, player.troops, player.spells};
    for (const Building& object : player.town)
        summary.objects.push_back({object.m, object.n, object.name, object.level});
    std::ranges::sort(summary.objects, {}, [](const auto& object) { return std::pair(object.m, object.n); });
    return summary;
}

/// Runs the action; an exception becomes the error line.
bool attempt(std::string& error, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

}  // namespace

struct Server::Running {
    explicit Running(const Options& options)
        : game(options),
          chat(game, options.bindAddress, options.chatPort),
          http(game, options.bindAddress, options.port, chat.port()) {}

    Game game;
    ChatFront chat;
    HttpFront http;
};

Server::Server(Options options) : options_(std::move(options)) {
    if (options_.configFolder.empty()) options_.configFolder = defaultConfigFolder();
}

Server::~Server() = default;

bool Server::start() {
    return running_ || attempt(error_, [this] {
               running_ = std::make_unique<Running>(options_);
               options_.port = running_->http.port();
               options_.chatPort = running_->chat.port();
           });
}

void Server::stop() { running_.reset(); }

std::string Server::address() const { return options_.bindAddress + ":" + std::to_string(options_.port); }

std::optional<Credentials> Server::installState(const std::string& file) {
    std::optional<Credentials> credentials;
    const bool installed = attempt(error_, [&] {
        Game& game = runningGame();
        game.transact([&](Context& context) { credentials = installSavedState(context, game.passport(), file); });
    });
    return installed ? credentials : std::nullopt;
}

std::optional<PlayerSummary> Server::summary(const std::string& uid) {
    std::optional<PlayerSummary> result;
    attempt(error_, [&] {
        runningGame().transact([&](Context& context) {
            const Account* account = context.world.accounts.find(Passport::fullName(uid));
            if (!account) throw std::runtime_error("there is no account " + uid);
            Player player = *context.world.players.find(account->playerId);
            settle(context.config, player, context.now);
            result = summarise(player);
        });
    });
    return result;
}

void Server::settleChat() {
    if (running_) running_->chat.settle();
}

Game& Server::runningGame() {
    if (!running_) throw std::runtime_error("the server is not running");
    return running_->game;
}

}  // namespace server
