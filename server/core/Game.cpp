/*
 * Runs game and passport requests against one world, each piece of work as a transaction under a
 * single lock, and turns the outcome into JSON. A game request is matched to its method, its
 * account checked, and its handler run in the same turn. A refusal rolls the turn back and becomes
 * a reply; other exceptions pass to the caller, and the callback is then not called.
 */
#include "core/Game.h"

#include <ctime>
#include <random>

#include "core/Request.h"
#include "play/Progress.h"
#include "play/Residents.h"
#include "play/Schedule.h"
#include "play/Town.h"

namespace server {
namespace {

Json carryOut(const Method& method, Request& request) {
    Json data = method.handler(request);
    if (data.is_null()) data = Json::object();
    // The request may have made room for a waiting troop.
    settle(request.config, request.player, request.now);
    // Comes after settling, so that the report shows its effects; its keys replace the handler's
    // of the same name.
    if (method.traits & kReportsProgress) data.update(progressReport(request.config, request.player));
    return {{"return_code", request.returnCode}, {"server_now", request.now}, {"data", std::move(data)}};
}

}  // namespace

Game::Game(const Options& options)
    : clock_(options.clock ? options.clock : [] { return Seconds{std::time(nullptr)}; }),
      config_(options.configFolder),
      world_(options.dataFolder, [this](const Town& town) { return flawOfSavedTown(config_, town); }),
      chance_(options.seed.value_or(std::random_device()())),
      passport_(options) {
    transact([](Context& context) {
        // A world that already has players is left as it was loaded.
        if (context.world.players.all().empty()) settleResidents(context);
    });
}

void Game::transact(const std::function<void(Context&)>& work) {
    const std::lock_guard lock(turn_);
    // The clock is read once the lock is held, so waiting for a turn does not age the time. The
    // lock is not recursive: work must not call transact() again.
    Context context{config_, world_, chance_, clock_()};
    try {
        work(context);
        world_.commit();
    } catch (...) {
        world_.rollBack();
        throw;
    }
}

void Game::answer(const Parameters& parameters, const std::string& peerAddress, GameReply done) {
    const auto method = allMethods().find(parameters.raw("method"));
    const bool isKnown = method != allMethods().end();
    const int traits = isKnown ? method->second.traits : 0;
    // An unknown method has no traits, so its password is checked, and only a proven account is
    // told that the method is unknown.
    const bool checksPassword = !(traits & kComesWithoutPassword);
    std::optional<std::string> body;
    std::string slowHash;
    // May run twice, so each run sets slowHash afresh; body stays empty while no account is found.
    const auto serve = [&](Context& context) {
        const Passport::Check check =
            checksPassword ? passport_.check(context.world, parameters)
                           : Passport::Check{context.world.accounts.find(Passport::fullName(parameters.raw("uid")))};
        slowHash = check.slowHash;
        const Account* account = check.account;
        if (!account) return;
        if (checksPassword) provenAddresses_.record(account->playerId, peerAddress, context.now);
        require(isKnown, "未知的请求");
        Request request{context, context.editPlayer(account->playerId), parameters};
        request.peerAddress = ProvenAddresses::canonical(peerAddress);
        body = carryOut(method->second, request).dump();
    };
    try {
        transact(serve);
        // Between two turns, so that others go on meanwhile. The second finds the password remembered, unless the
        // account has been replaced since.
        if (!slowHash.empty() && passport_.verify(slowHash, parameters.raw("password"))) transact(serve);
    } catch (const Refusal& refusal) {
        const Json data = traits & kRefusesWithText ? Json(refusal.what()) : Json{{"msg", refusal.what()}};
        body = Json{{"return_code", kRefused}, {"data", data}}.dump();
    }
    // The lock is released by now and the changes are committed or undone.
    done(std::move(body));
}

void Game::answer(Passport::Service service, const Parameters& parameters, const std::string& peerAddress,
                  ServiceReply done) {
    Json reply;
    try {
        // The service receives transact() itself and so decides when it takes its turns.
        const Credentials account = (passport_.*service)(
            [this](const std::function<void(Context&)>& work) { transact(work); }, parameters, peerAddress);
        reply = {{"hret", 0}, {"passport", account.uid()}, {"md5", account.md5}};
        if (service == &Passport::quickAccount) reply["password"] = account.password;
    } catch (const Refusal& refusal) {
        reply = {{"hret", 1}, {"detail", refusal.what()}};
    }
    done(reply.dump());
}

}  // namespace server
