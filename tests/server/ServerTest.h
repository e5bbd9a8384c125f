#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "server/Server.h"

using Json = nlohmann::ordered_json;

struct HttpReply {
    /// 0 if nothing answered.
    int status = 0;
    Json body;
};

/// A GET, or with a form a POST; from another address of the loopback if need be.
HttpReply fetch(const std::string& address, const std::string& target, const std::optional<std::string>& form = {},
                const std::string& from = "");

/// Runs SQL on a database that no server holds; gives the first column of each row that it selects.
std::vector<std::string> query(const std::string& path, const std::string& sql);

/// The query of a game request as the game writes it.
std::string gameQuery(const server::Credentials& account, const std::string& method,
                      const std::string& parameters = "");

/// The bytes of a file, as they stand.
std::string contentOf(const std::string& path);

/// A server of its own in a fresh folder, on a clock that only the test moves, spoken to over real HTTP.
class ServerTest : public testing::Test {
protected:
    ServerTest() : ServerTest([](server::Options&) {}) {}
    /// With some of the options changed.
    explicit ServerTest(const std::function<void(server::Options&)>& change);
    ~ServerTest() override;

    server::Options options();
    /// Plays on as the player of a saved state, with `changes` laid over the state's file.
    server::Credentials given(const std::string& state, const std::string& changes = "{}");
    void wait(int seconds) { now_ += seconds; }
    /// The next read of the server's clock, as a game request or a chat login begins, throws what is no
    /// std::exception, as a library may.
    void failClockOnce() { clockFails_ = true; }

    /// The whole reply.
    Json send(const std::string& method, const std::string& parameters = "");
    /// The "data" of a reply, which must not be a refusal.
    Json call(const std::string& method, const std::string& parameters = "");
    /// Expects a refusal that changes nothing, and gives its message.
    std::string refused(const std::string& method, const std::string& parameters = "");
    /// Posts a battle result as the game does, without a password; true if it was taken.
    bool post(const std::string& method, const std::string& parameters, const Json& result,
              const std::string& from = "");
    /// The same, giving the whole reply.
    Json sendResult(const std::string& method, const std::string& parameters, const Json& result,
                    const std::string& from = "");

    server::PlayerSummary me() { return server_.summary(account_.uid()).value(); }
    /// The record at a tile of the own map; null if there is none.
    Json objectAt(int m, int n);

    std::string folder_;
    std::atomic<std::int64_t> now_ = 1'800'000'000;
    std::atomic<bool> clockFails_ = false;
    server::Server server_;
    server::Credentials account_;
};
