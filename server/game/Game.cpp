#include "game/Game.h"

#include <ctime>
#include <random>

#include "common/FailureLog.h"
#include "common/Refusal.h"
#include "game/MethodTable.h"
#include "play/Battle.h"
#include "play/ConfigRules.h"
#include "play/Progress.h"
#include "play/Request.h"
#include "play/Residents.h"
#include "play/Schedule.h"
#include "play/Town.h"

namespace server {
namespace {

/// Hashes waiting or under way, about two seconds' work for the pool; a crowd beyond it is asked to come back later
/// rather than kept waiting longer.
constexpr std::size_t kMostWaitingHashes = 64;
/// Of those, what one address (with IPv6, one /64) may hold. A player needs one at a time, a household a few; a
/// client that sends more turns away only his own.
constexpr std::size_t kMostHashesOfOneAddress = 8;
/// The lapsed attacks of its own network that a request ends before its work, each a player's record written: they go
/// at least twice as fast as a network's requests can open them (one each at most), and no request pays for many.
constexpr std::size_t kLapsedPerRequest = 2;
/// Those that a lapse's own turn ends, so that another network's request waits for one at most.
constexpr std::size_t kLapsedPerTurn = 1;
constexpr char kBusy[] = "服务器繁忙，请稍后再试";
/// A battle result from an address where the game has not given the player's password: taken once it does.
constexpr char kHeldResult[] = "战斗结果将在账号验证后记入";

/// What the game's refusals look like: a text in the data, or the data a text, as the method's reply takes it.
std::string gameRefusal(int traits, const std::string& text) {
    const Json data = traits & kRefusesWithText ? Json(text) : Json{{"msg", text}};
    return Json{{"return_code", kRefused}, {"data", data}}.dump();
}

std::string serviceRefusal(const std::string& text) { return Json{{"hret", 1}, {"detail", text}}.dump(); }

int traitsOf(const Parameters& parameters) {
    const auto method = allMethods().find(parameters.raw("method"));
    return method != allMethods().end() ? method->second.traits : 0;
}

Json carryOut(const Method& method, Request& request) {
    Json data = method.handler(request);
    if (data.is_null()) data = Json::object();
    // The request may have made room for a waiting troop.
    settle(request.config, request.player, request.now);
    if (method.traits & kReportsProgress) data.update(progressReport(request.config, request.player));
    return {{"return_code", request.returnCode}, {"server_now", request.now}, {"data", std::move(data)}};
}

}  // namespace

Game::Game(const Options& options)
    : clock_(options.clock ? options.clock : [] { return Seconds{std::time(nullptr)}; }),
      config_(options.configFolder, checkRules),
      formBounds_(config_),
      world_(options.dataFolder, clock_(), [this](const Town& town) { return flawOfSavedTown(config_, town); }),
      chance_(options.seed.value_or(std::random_device()())),
      passport_(options, provenAddresses_),
      resultSenders_(provenAddresses_),
      hashes_(HashPool::defaultThreads(), kMostWaitingHashes, kMostHashesOfOneAddress) {
    transact([](Context& context) {
        if (context.world.players.all().empty()) settleResidents(context);
    });
}

void Game::takeTurnsThrough(TurnPoster post) {
    const std::lock_guard lock(turn_);
    postTurn_ = std::move(post);
    isLapseTurnPosted_ = false;
    if (postTurn_) postLapseTurn(clock_());
}

void Game::transact(const std::string* network, std::size_t most, bool isLapseTurn,
                    const std::function<void(Context&)>& work) {
    const std::lock_guard lock(turn_);
    // Whatever this one does, the next may post another.
    if (isLapseTurn) isLapseTurnPosted_ = false;
    Context context{config_, world_, chance_, allMethods(), clock_()};
    try {
        // Nothing runs in the background, so what lapses is ended as the game is next played.
        if (!postTurn_) {
            endLapsedAttacks(context, kLapsedPerRequest);
        } else if (network) {
            endLapsedAttacks(context, most, network);
        }
        work(context);
        world_.commit();
    } catch (...) {
        world_.rollBack();
        throw;
    }
    if (postTurn_) postLapseTurn(context.now);
}

void Game::postLapseTurn(Seconds now) noexcept {
    if (isLapseTurnPosted_) return;
    try {
        const std::vector<std::string> first = world_.lapsedAttacks(now, 1);
        if (first.empty()) return;
        const ClientKey shownTo = ClientKey::of(world_.players.find(first.front())->attack->shownTo);
        postTurn_(shownTo, [this, network = shownTo.network] {
            try {
                transact(&network, kLapsedPerTurn, true, [](Context&) {});
            } catch (...) {
                // Still lapsed, so ended by a later transaction.
                failedRequests().writeCaught("lapsed attacks could not be ended");
            }
        });
        isLapseTurnPosted_ = true;
    } catch (...) {
        failedRequests().writeCaught("the ending of lapsed attacks could not be posted");
    }
}

std::optional<std::string> Game::playTurn(const Parameters& parameters, const ClientKey& client,
                                          std::optional<Passport::Unsure>& unsure, bool takesHeldResult) {
    const auto method = allMethods().find(parameters.raw("method"));
    const bool isKnown = method != allMethods().end();
    const bool checksPassword = !isKnown || !(method->second.traits & kComesWithoutPassword);
    std::optional<std::string> body;
    const auto play = [&](Context& context, const std::string& playerId) {
        require(isKnown, "未知的请求");
        Request request{context, context.editPlayer(playerId), parameters};
        request.peerAddress = client.peer;
        request.network = client.network;
        request.provedSinceShown = checksPassword || resultSenders_.hasProved(playerId, client.peer, context.now);
        // A result from where the player's game has not given his password is held until it does: the refusal
        // changes nothing, and what is held is in memory.
        if (!checksPassword && request.player.attack && !request.maySendResult())
            throw Refusal(resultSenders_.hold(playerId, client, parameters, context.now) ? kHeldResult : kBusy);
        body = carryOut(method->second, request).dump();
        if (request.attackShown) resultSenders_.shown(playerId, context.now);
        // Silence is counted by requests that prove the password: a result without one proves nothing of who sent it.
        if (checksPassword) hearFrom(request.player, context.now);
    };
    std::string playerId;
    bool holdsResult = false;
    transact(&client.network, kLapsedPerRequest, false, [&](Context& context) {
        const Passport::Check check =
            checksPassword ? passport_.check(context.world, parameters, client, context.now)
                           : Passport::Check{context.world.accounts.find(Passport::fullName(parameters.raw("uid")))};
        unsure = check.unsure;
        const Account* account = check.account;
        if (!account) return;
        playerId = account->playerId;
        if (checksPassword) {
            provenAddresses_.record(playerId, client, context.now);
            holdsResult = takesHeldResult && resultSenders_.heldFrom(playerId, client.peer, context.now) != nullptr;
        }
        if (!holdsResult) play(context, playerId);
    });
    if (!holdsResult) return body;
    // The held result is taken first, as if it had come after the password, in a turn of its own, so that its
    // refusal refuses nothing of this request; which then runs as it came, its account checked again.
    takeHeldResult(playerId, client);
    return playTurn(parameters, client, unsure, false);
}

void Game::takeHeldResult(const std::string& playerId, const ClientKey& client) {
    try {
        transact(&client.network, kLapsedPerRequest, false, [&](Context& context) {
            const Parameters* result = resultSenders_.heldFrom(playerId, client.peer, context.now);
            if (!result) return;
            // Only the results of known methods are held.
            const Method& method = allMethods().at(result->raw("method"));
            Request request{context, context.editPlayer(playerId), *result};
            request.peerAddress = client.peer;
            request.network = client.network;
            request.provedSinceShown = true;
            carryOut(method, request);
        });
    } catch (const Refusal&) {
        // Judged as the game's result is, which the game does not read.
    } catch (...) {
        // Kept for the next request that proves the password there, while it is held.
        failedRequests().writeCaught("a held battle result failed");
        return;
    }
    const std::lock_guard lock(turn_);
    resultSenders_.forget(playerId, client.peer);
}

void Game::answer(const Parameters& parameters, const ClientKey& client, GameReply reply) {
    const GameReply done = [this, reply = std::move(reply)](std::optional<std::string> body) {
        hashes_.giveBackPlace();
        reply(std::move(body));
    };
    const auto refuse = [done, traits = traitsOf(parameters)](const Refusal& refusal) {
        done(gameRefusal(traits, refusal.what()));
    };
    try {
        std::optional<Passport::Unsure> unsure;
        std::optional<std::string> body = playTurn(parameters, client, unsure);
        if (!unsure) return done(std::move(body));
        // Between two turns, so that others go on meanwhile. The second finds the password remembered, unless the
        // account has been replaced since. A wrong one is a guess as at a login, since the md5 does not prove that
        // its sender ever had the password.
        passport_.tryPassword(stepsFor(client, refuse), unsure->tries, unsure->slowHash, parameters.raw("password"),
                              [this, parameters, client, done](bool isRight) {
                                  std::optional<Passport::Unsure> replaced;
                                  done(isRight ? playTurn(parameters, client, replaced) : std::nullopt);
                              });
    } catch (const Refusal& refusal) {
        refuse(refusal);
    }
}

void Game::answer(Passport::Service service, const Parameters& parameters, const ClientKey& client,
                  ServiceReply reply) {
    const ServiceReply done = [this, reply = std::move(reply)](std::string body) {
        hashes_.giveBackPlace();
        reply(std::move(body));
    };
    const auto refuse = [done](const Refusal& refusal) { done(serviceRefusal(refusal.what())); };
    const auto finish = [done, isQuick = service == &Passport::quickAccount](const Credentials& account) {
        Json reply = {{"hret", 0}, {"passport", account.uid()}, {"md5", account.md5}};
        if (isQuick) reply["password"] = account.password;
        done(reply.dump());
    };
    try {
        (passport_.*service)(stepsFor(client, refuse), parameters, client, finish);
    } catch (const Refusal& refusal) {
        refuse(refusal);
    }
}

std::string Game::busyReply(const Parameters& parameters) { return refusalReply(parameters, kBusy); }

std::string Game::refusalReply(const Parameters& parameters, const std::string& text) {
    return gameRefusal(traitsOf(parameters), text);
}

std::string Game::busyReply(Passport::Service, const Parameters&) { return serviceRefusal(kBusy); }

Passport::Steps Game::stepsFor(const ClientKey& client, const std::function<void(const Refusal&)>& refuse) {
    return {
        .transact =
            [this, client](const std::function<void(Context&)>& work) {
                transact(&client.network, kLapsedPerRequest, false, work);
            },
        .later = [this, client, refuse](
                     std::function<void(const Refusal&)> dropped,
                     std::function<void()> work) { later(std::move(work), std::move(dropped), client, refuse); },
        .here = [refuse](const std::function<void()>& work) { answering(work, refuse); },
    };
}

void Game::answering(const std::function<void()>& work, const std::function<void(const Refusal&)>& refuse) {
    try {
        work();
    } catch (const Refusal& refusal) {
        refuse(refusal);
    } catch (...) {
        failedRequests().writeCaught("a request failed");
        refuse(Refusal(kBusy));
    }
}

void Game::later(std::function<void()> work, std::function<void(const Refusal&)> dropped, const ClientKey& client,
                 const std::function<void(const Refusal&)>& refuse) {
    const auto carryOn = [work = std::move(work), refuse] { answering(work, refuse); };
    const auto turnedAway = [dropped = std::move(dropped), refuse] {
        const Refusal busy(kBusy);
        dropped ? dropped(busy) : refuse(busy);
    };
    if (!hashes_.submit(client, carryOn, turnedAway)) throw Refusal(kBusy);
}

}  // namespace server
