/*
 * Runs an httplib server on its own thread for as long as the object lives, and answers each
 * request from a queue kept under the request's name. Tests fill the queues and collect the
 * recorded requests while the handler works on the server's side, so both sides lock the same
 * mutex.
 */
#include "Classes/support/ScriptedServer.h"

#include <httplib.h>

#include <mutex>
#include <thread>
#include <utility>

struct ScriptedServer::Running {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, std::vector<Answer>> scripts;
    std::vector<Request> requests;

    void answer(const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        const std::string name = request.has_param("method") ? request.get_param_value("method") : request.path;
        requests.push_back({name, request.method, request.target, {request.params.begin(), request.params.end()}});

        std::vector<Answer>& answers = scripts[name];
        // Makes sure that front() exists, for a name without a script as well as for an empty one;
        // the default then stays in the queue.
        if (answers.empty()) answers.push_back({R"({"return_code":0,"data":{}})"});
        response.status = answers.front().status;
        response.set_content(answers.front().body, "application/json");
        // Two answers A and B are given as A, B, B and so on.
        if (answers.size() > 1) answers.erase(answers.begin());
    }
};

ScriptedServer::ScriptedServer() : running_(std::make_unique<Running>()) {
    const auto answer = [this](const auto& request, auto& response) { running_->answer(request, response); };
    running_->http.Get(".*", answer).Post(".*", answer).set_keep_alive_max_count(1);
    // Binding before the thread starts means that the port is known when the constructor returns.
    running_->port = running_->http.bind_to_any_port("127.0.0.1");
    running_->thread = std::thread([this] { running_->http.listen_after_bind(); });
    while (!running_->http.is_running()) std::this_thread::yield();
}

ScriptedServer::~ScriptedServer() {
    running_->http.stop();
    running_->thread.join();
}

std::string ScriptedServer::address() const { return "127.0.0.1:" + std::to_string(running_->port); }

void ScriptedServer::script(const std::string& name, std::vector<Answer> answers) {
    const std::lock_guard lock(running_->mutex);
    running_->scripts[name] = std::move(answers);
}

void ScriptedServer::accept(const std::string& name, const std::string& data) {
    // The data is pasted in as raw JSON, so a string must bring its own quotes.
    script(name, {{R"({"return_code":0,"data":)" + data + "}"}});
}

std::vector<ScriptedServer::Request> ScriptedServer::takeRequests() {
    const std::lock_guard lock(running_->mutex);
    return std::exchange(running_->requests, {});
}

std::vector<std::string> ScriptedServer::takeNames() {
    std::vector<std::string> names;
    for (const Request& request : takeRequests()) names.push_back(request.name);
    return names;
}
