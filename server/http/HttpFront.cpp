#include "http/HttpFront.h"

#include <fmt/core.h>
#include <httplib.h>
#include <charconv>
#include <cstring>
#include <future>

#include <nlohmann/json.hpp>

#include "core/Game.h"

namespace server {
namespace {

/// What the two checks before the login answer when the game may not go on.
constexpr int kCheckFailed = 1;
constexpr int kForbidden = 403;
constexpr int kInternalError = 500;
constexpr std::size_t kLargestBody = 1 << 20;
constexpr std::size_t kWorkers = 4;
/// Connections that the kernel keeps for us until the listener takes them, as common web servers have it. With the
/// library's 5, a crowd that arrives at once loses its attempts, and each client tries again only after a second.
constexpr int kListenQueue = 511;

using Request = httplib::Request;
using Response = httplib::Response;

Parameters queryOf(const Request& request) {
    const auto mark = request.target.find('?');
    return mark == std::string::npos ? Parameters() : Parameters(std::string_view(request.target).substr(mark + 1));
}

void reply(Response& response, const std::optional<std::string>& body) {
    if (body) {
        response.set_content(*body, "application/json; charset=utf-8");
    } else {
        response.status = kForbidden;
    }
}

// The library's own choice, SO_REUSEPORT, would let two servers share a port unnoticed.
void allowQuickRestart(int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

/// Waits for the game's reply; this front answers on the thread that read the request.
template <typename Body, typename... Arguments>
Body awaited(Game& game, const Arguments&... arguments) {
    std::promise<Body> reply;
    game.answer(arguments..., [&reply](Body body) { reply.set_value(std::move(body)); });
    return reply.get_future().get();
}

void reportFailure(const Request&, Response& response, std::exception_ptr failure) {
    response.status = kInternalError;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& cause) {
        fmt::print(stderr, "vantrel-server: a request failed: {}\n", cause.what());
    }
}

}  // namespace

HttpFront::HttpFront(Game& game, const std::string& address, int port, int chatPort, Gate gate)
    : gate_(std::move(gate)), http_(std::make_unique<httplib::Server>()) {
    addRoutes(game, chatPort);
    http_->new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(kWorkers).release(); };
    // The library asks for its short queue itself; listening again on the bound socket only lengthens it.
    int listening = -1;
    http_->set_socket_options([&listening](int socket) {
        allowQuickRestart(socket);
        listening = socket;
    });
    http_->set_exception_handler(reportFailure);
    http_->set_payload_max_length(kLargestBody);
    http_->set_tcp_nodelay(true);
    // An idle connection would hold a worker and delay stopping.
    http_->set_keep_alive_max_count(1);

    port_ = port == 0 ? http_->bind_to_any_port(address) : http_->bind_to_port(address, port) ? port : -1;
    if (port_ < 0) throw std::runtime_error(fmt::format("cannot listen on {}:{}; is the port taken?", address, port));
    http_->set_socket_options(allowQuickRestart);
    if (::listen(listening, kListenQueue) != 0) {
        throw std::runtime_error(fmt::format("cannot listen on {}:{}: {}", address, port_, std::strerror(errno)));
    }
    listener_ = std::thread([this] { http_->listen_after_bind(); });
    // Until then stop() would do nothing.
    while (!http_->is_running()) std::this_thread::yield();
}

void HttpFront::setGate(Gate gate) {
    const std::lock_guard lock(gateLock_);
    gate_ = std::move(gate);
}

std::string HttpFront::statusReply(const std::string& host, int chatPort) const {
    const std::lock_guard lock(gateLock_);
    if (!gate_.closedNotice.empty()) {
        return Json{{"return_code", kCheckFailed}, {"data", {{"notice", gate_.closedNotice}}}}.dump();
    }
    const Json chat{{"host_ip", host.substr(0, host.rfind(':'))}, {"host_port", chatPort}};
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

HttpFront::~HttpFront() {
    http_->stop();
    listener_.join();
}

// The POST handlers read their bodies themselves: the library would cap a form at 8 KB, less than a battle report.
void HttpFront::addRoutes(Game& game, int chatPort) {
    http_->Post("/login_status/",
                [this, chatPort](const Request& request, Response& response, const httplib::ContentReader&) {
                    // The name under which the client reached us is the one that works for it.
                    reply(response, statusReply(request.get_header_value("Host"), chatPort));
                });
    http_->Post("/upgrade/", [this](const Request& request, Response& response, const httplib::ContentReader&) {
        reply(response, versionReply(queryOf(request).raw("VersionKey")));
    });
    http_->Get("/game_api/", [&game](const Request& request, Response& response) {
        reply(response, awaited<std::optional<std::string>>(game, queryOf(request), request.remote_addr));
    });
    http_->Post("/game_api/", [&game](const Request& request, Response& response, const httplib::ContentReader& read) {
        std::string form;
        const auto append = [&form](const char* data, std::size_t size) {
            return form.append(data, size).size() <= kLargestBody;
        };
        if (read(append))
            reply(response, awaited<std::optional<std::string>>(game, Parameters(form), request.remote_addr));
    });

    const std::pair<const char*, Passport::Service> services[] = {
        {"/passport_publish/login\\.sa", &Passport::logIn},
        {"/passport_publish/register\\.sa", &Passport::signUp},
        {"/passport_publish/fastLogon", &Passport::quickAccount},
    };
    for (const auto& [path, service] : services) {
        http_->Get(path, [&game, service = service](const Request& request, Response& response) {
            reply(response, awaited<std::string>(game, service, queryOf(request), request.remote_addr));
        });
    }
}

}  // namespace server
