#include "Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "admission/GameTurns.h"
#include "chat/ChatFront.h"
#include "common/Listening.h"
#include "config/DefaultFolder.h"
#include "connections/MemoryBudget.h"
#include "connections/OpenFiles.h"
#include "game/Game.h"
#include "game/SavedState.h"
#include "http/HttpFront.h"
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

/// Binds the port without listening, so that it is given to no other program while a connection to it is still refused
/// as if it were free. Like the listeners, an IPv6 address holds the port for IPv4 too. -1 if it cannot.
int holdPort(const std::string& address, int port) {
    sockaddr_in6 place6{.sin6_family = AF_INET6, .sin6_port = htons(port)};
    sockaddr_in place{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {}, .sin_zero = {}};
    const bool isIpv6 = inet_pton(AF_INET6, address.c_str(), &place6.sin6_addr) == 1;
    if (port == 0 || (!isIpv6 && inet_pton(AF_INET, address.c_str(), &place.sin_addr) != 1)) return -1;
    const int hold = socket(isIpv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1, no = 0;
    const auto* bound = isIpv6 ? reinterpret_cast<const sockaddr*>(&place6) : reinterpret_cast<const sockaddr*>(&place);
    if (hold >= 0 && setsockopt(hold, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
        (!isIpv6 || setsockopt(hold, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no) == 0) &&
        bind(hold, bound, isIpv6 ? sizeof place6 : sizeof place) == 0)
        return hold;
    if (hold >= 0) close(hold);
    return -1;
}

}  // namespace

struct Server::Running {
    explicit Running(const Options& options)
        : memory(options.memoryBudget),
          game(options),
          chat(game, turns, options.bindAddress, options.chatPort, options.chatLoginDeadline,
               options.chatAnswerDeadline, options.clock, openFiles, memory),
          http(game, turns, options.bindAddress, options.port, chat.port(), options.gate, options.httpDeadlines, memory,
               openFiles) {
        game.takeTurnsThrough(
            [this](const ClientKey& client, std::function<void()> work) { turns.post(client, std::move(work)); });
    }
    // The hashes answer through the front, so they end while it is still there. The game posts to the turns no more
    // before they go.
    ~Running() {
        game.stopHashing();
        game.takeTurnsThrough(nullptr);
    }

    /// Both ports' connections count in both, so they outlive both fronts. The limit of files is the one of this
    /// start.
    OpenFiles openFiles;
    MemoryBudget memory;
    Game game;
    /// The game's turns, which both fronts' work takes by network and address; it outlives both, which wait for
    /// nothing of it but what they still owe their peers.
    GameTurns turns;
    ChatFront chat;
    HttpFront http;
};

Server::Server(Options options) : options_(std::move(options)) {
    if (options_.configFolder.empty()) options_.configFolder = defaultConfigFolder();
}

Server::~Server() {
    running_.reset();
    releasePorts();
}

bool Server::start() {
    if (running_) return true;
    const bool started = attempt(error_, [this] {
        running_ = std::make_unique<Running>(options_);
        options_.port = running_->http.port();
        options_.chatPort = running_->chat.port();
    });
    releasePorts();
    return started;
}

void Server::stop() {
    if (!running_) return;
    running_.reset();
    for (const int port : {options_.port, options_.chatPort}) {
        if (const int hold = holdPort(options_.bindAddress, port); hold >= 0) heldPorts_.push_back(hold);
    }
}

void Server::releasePorts() {
    for (const int hold : std::exchange(heldPorts_, {})) close(hold);
}

std::string Server::address() const { return hostAndPort(options_.bindAddress, options_.port); }

void Server::setGate(Gate gate) {
    options_.gate = std::move(gate);
    if (running_) running_->http.setGate(options_.gate);
}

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
            const Player* saved = context.world.players.find(account->playerId);
            if (!saved) throw std::runtime_error("the account " + uid + " has no player");
            Player player = *saved;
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
