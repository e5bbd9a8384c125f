#include "Traffic.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr int kStartingMilliseconds = 60'000;

}  // namespace

Folder::Folder() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/vantrel-server-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + pattern);
    path_ = pattern;
}

Folder::~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ServerProcess::ServerProcess(const std::string& program, const std::string& dataFolder) {
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    child_ = fork();
    if (child_ == 0) {
        dup2(pipe[1], STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), "--port", "0", "--data", dataFolder.c_str(), nullptr);
        _exit(127);
    }
    close(pipe[1]);
    output_ = pipe[0];
    if (child_ < 0) throw std::runtime_error("cannot start " + program);

    // The program says where it listens once it does.
    std::string line;
    pollfd waiting{.fd = output_, .events = POLLIN, .revents = 0};
    char letter = 0;
    while (line.find('\n') == std::string::npos && poll(&waiting, 1, kStartingMilliseconds) == 1 &&
           read(output_, &letter, 1) == 1) {
        line += letter;
    }
    constexpr std::string_view kListening = "listening on ";
    if (!line.starts_with(kListening)) throw std::runtime_error(program + " did not start");
    address_ = line.substr(kListening.size(), line.find('\n') - kListening.size());
}

ServerProcess::~ServerProcess() {
    if (child_ > 0) {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

std::optional<Json> fetch(const std::string& address, const std::string& target, const std::optional<std::string>& form,
                          std::chrono::seconds patience) {
    httplib::Client client(address);
    client.set_connection_timeout(patience.count());
    client.set_read_timeout(patience.count());
    const auto reply = form ? client.Post(target, *form, "application/x-www-form-urlencoded") : client.Get(target);
    if (!reply || reply->status != 200) return std::nullopt;
    Json body = Json::parse(reply->body, nullptr, false);
    return body.is_discarded() ? std::nullopt : std::optional(std::move(body));
}

std::optional<double> timedFetch(const std::string& address, const std::string& target,
                                 const std::optional<std::string>& form, std::chrono::seconds patience) {
    const auto start = std::chrono::steady_clock::now();
    return fetch(address, target, form, patience) ? std::optional(millisecondsSince(start)) : std::nullopt;
}

std::string gameTarget(const Account& account, const std::string& method, const std::string& parameters) {
    return "/game_api/?method=" + method + "&uid=" + account.uid + "&" + parameters +
           "&platform=linux&MacAddress=bench&passport=" + account.uid + "&password=" + account.password +
           "&md5=" + account.md5;
}

std::optional<double> timedCall(const std::string& address, const Account& account, const std::string& method,
                                const std::string& parameters) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<Json> reply = fetch(address, gameTarget(account, method, parameters));
    if (!reply || reply->value("return_code", 1) != 0) return std::nullopt;
    return millisecondsSince(start);
}

namespace {

Account accountFrom(const std::optional<Json>& reply, const std::string& password, const std::string& what) {
    if (!reply || reply->value("hret", 1) != 0) throw std::runtime_error(what + " was refused");
    return {reply->at("passport"), password, reply->at("md5")};
}

}  // namespace

Account quickAccount(const std::string& address) {
    const std::optional<Json> reply = fetch(address, "/passport_publish/fastLogon");
    return accountFrom(reply, reply ? reply->value("password", "") : "", "a quick account");
}

Account logIn(const std::string& address, const std::string& user, const std::string& password) {
    return accountFrom(fetch(address, "/passport_publish/login.sa?user=" + user + "&password=" + password), password,
                       "the login of " + user);
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Latencies::percentile(double percent) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::ranges::sort(sorted);
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double Latencies::slowest() const { return samples_.empty() ? 0 : std::ranges::max(samples_); }

std::size_t Latencies::countAtLeast(double milliseconds) const {
    return std::ranges::count_if(samples_, [milliseconds](double sample) { return sample >= milliseconds; });
}

double rounded(double milliseconds) { return std::round(milliseconds * 10) / 10; }
