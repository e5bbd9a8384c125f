#include "http/HttpFront.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "admission/GameTurns.h"
#include "common/FailureLog.h"
#include "common/Listening.h"
#include "game/Game.h"
#include "http/HttpListener.h"

namespace server {
namespace {

namespace http = boost::beast::http;

/// What the two checks before the login answer when the game may not go on.
constexpr int kCheckFailed = 1;

HttpResponse statusOnly(http::status status) { return HttpResponse{status, 11}; }

HttpResponse replyOf(const std::optional<std::string>& body) {
    if (!body) return statusOnly(http::status::forbidden);
    HttpResponse response{http::status::ok, 11};
    response.set(http::field::content_type, "application/json; charset=utf-8");
    response.body() = *body;
    return response;
}

/// Within a catch block, whatever was thrown.
void fail(const Respond& respond) {
    failedRequests().writeCaught("a request failed");
    respond(statusOnly(http::status::internal_server_error));
}

/// Runs a request of the game in its client's turn; its reply may come later from another thread. Until the game takes
/// it, its connection may give way to a newcomer, and then it does not run.
template <typename... Arguments>
void askGame(GameTurns& turns, Game& game, const ClientKey& client, const Respond& respond, const AwaitGame& awaitGame,
             Arguments... arguments) {
    const std::function<bool()> taken = awaitGame(replyOf(Game::busyReply(arguments...)));
    turns.post(client, [&game, respond, taken, arguments..., client] {
        if (!taken()) return;
        try {
            game.answer(arguments..., client, [respond](auto body) { respond(replyOf(std::move(body))); });
        } catch (...) {
            fail(respond);
        }
    });
}

/// The path with its %XX escapes undone; a plus stays, as it means a space only in a query.
std::string pathOf(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('?'));
    std::string plain;
    for (std::size_t at = 0; at < path.size(); ++at) {
        unsigned byte = 0;
        const char* digits = path.data() + at + 1;
        if (path[at] == '%' && at + 2 < path.size() &&
            std::from_chars(digits, digits + 2, byte, 16) == std::from_chars_result{digits + 2, std::errc()}) {
            plain += static_cast<char>(byte);
            at += 2;
        } else {
            plain += path[at];
        }
    }
    return plain;
}

/// The methods of HTTP; a request with another is malformed.
bool isKnown(http::verb method) {
    switch (method) {
        case http::verb::get:
        case http::verb::head:
        case http::verb::post:
        case http::verb::put:
        case http::verb::delete_:
        case http::verb::connect:
        case http::verb::options:
        case http::verb::trace:
        case http::verb::patch: return true;
        default: return false;
    }
}

}  // namespace

HttpFront::HttpFront(Game& game, GameTurns& turns, const std::string& address, int port, int chatPort, Gate gate,
                     const HttpDeadlines& deadlines, MemoryBudget& budget, OpenFiles& openFiles)
    : game_(game),
      chatPort_(chatPort),
      gate_(std::move(gate)),
      turns_(turns),
      listener_(std::make_unique<HttpListener>(
          address, port, deadlines, budget, openFiles,
          [this](HttpRequest request, const ClientKey& client, Respond respond, const AwaitGame& awaitGame) {
              try {
                  handle(request, client, respond, awaitGame);
              } catch (...) {
                  fail(respond);
              }
          },
          [this](const HttpRequest& header) { return bodyLimit(header); })) {}

// The turns outlive the listener, which waits for what they still owe.
HttpFront::~HttpFront() { listener_.reset(); }

int HttpFront::port() const { return listener_->port(); }

void HttpFront::setGate(Gate gate) {
    const std::lock_guard lock(gateLock_);
    gate_ = std::move(gate);
}

std::string HttpFront::statusReply(const std::string& host) const {
    const std::lock_guard lock(gateLock_);
    if (!gate_.closedNotice.empty()) {
        return Json{{"return_code", kCheckFailed}, {"data", {{"notice", gate_.closedNotice}}}}.dump();
    }
    const Json chat{{"host_ip", hostOf(host)}, {"host_port", chatPort_}};
    return Json{{"return_code", 0}, {"host_ip", host}, {"chat", chat}, {"data", Json::object()}}.dump();
}

// A version code that is no number is older than any.
std::string HttpFront::versionReply(const std::string& versionCode) const {
    int version = 0;
    std::from_chars(versionCode.data(), versionCode.data() + versionCode.size(), version);
    const std::lock_guard lock(gateLock_);
    if (version < gate_.lowestVersion) {
        return Json{{"return_code", kCheckFailed}, {"data", {{"url", gate_.updateAddress}}}}.dump();
    }
    return R"({"return_code":0,"data":{}})";
}

// The game sends a body only with a game request by POST, and none larger than its method takes.
std::size_t HttpFront::bodyLimit(const HttpRequest& header) const {
    const std::string_view target(header.target().data(), header.target().size());
    const bool isGamePost = header.method() == http::verb::post && pathOf(target) == "/game_api/";
    return isGamePost ? game_.formBounds().largestBody() : 0;
}

// A form with a field longer than its method takes is refused before it waits for the game's worker.
void HttpFront::play(const Parameters& form, const ClientKey& client, const Respond& respond,
                     const AwaitGame& awaitGame) {
    if (const std::optional<std::string> overlong = game_.formBounds().overlongField(form))
        return respond(replyOf(Game::refusalReply(form, *overlong)));
    askGame(turns_, game_, client, respond, awaitGame, form);
}

// The checks before the login are answered on the loop at once; the game's requests wait for their turn. A HEAD is
// answered as its GET would be, without the body. A form of more fields than the game sends, or a body larger than its
// method takes, is refused before anything reads it.
void HttpFront::handle(const HttpRequest& request, const ClientKey& client, const Respond& respond,
                       const AwaitGame& awaitGame) {
    if (!isKnown(request.method())) return respond(statusOnly(http::status::bad_request));
    const std::string_view target(request.target().data(), request.target().size());
    const std::size_t mark = target.find('?');
    const std::string path = pathOf(target);
    const std::string_view queryText = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    if (Parameters::fieldCount(queryText) > Parameters::kMostFields)
        return respond(statusOnly(http::status::uri_too_long));
    const Parameters query(queryText);
    const bool isGet = request.method() == http::verb::get || request.method() == http::verb::head;
    const bool isPost = request.method() == http::verb::post;

    if (isPost && path == "/login_status/") {
        // The name under which the client reached us is the one that works for it.
        const auto host = request[http::field::host];
        return respond(replyOf(statusReply(std::string(host.data(), host.size()))));
    }
    if (isPost && path == "/upgrade/") return respond(replyOf(versionReply(query.raw("VersionKey"))));
    if (isGet && path == "/game_api/") return play(query, client, respond, awaitGame);
    if (isPost && path == "/game_api/") {
        const std::string_view body = request.body();
        if (Parameters::fieldCount(body) > Parameters::kMostFields ||
            body.size() > game_.formBounds().largestBody(Parameters::first(body, "method")))
            return respond(statusOnly(http::status::payload_too_large));
        return play(Parameters(body), client, respond, awaitGame);
    }

    const std::pair<std::string_view, Passport::Service> services[] = {
        {"/passport_publish/login.sa", &Passport::logIn},
        {"/passport_publish/register.sa", &Passport::signUp},
        {"/passport_publish/fastLogon", &Passport::quickAccount},
    };
    for (const auto& [servicePath, service] : services) {
        if (isGet && path == servicePath) return askGame(turns_, game_, client, respond, awaitGame, service, query);
    }
    respond(statusOnly(http::status::not_found));
}

}  // namespace server
