#pragma once

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

/// A folder of its own under the temporary folder, removed with everything in it.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// The server program as a child process on a free loopback port, stopped as a user would stop it.
class ServerProcess {
public:
    /// Throws if the program does not say where it listens within a minute.
    ServerProcess(const std::string& program, const std::string& dataFolder);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// "127.0.0.1:PORT"
    const std::string& address() const { return address_; }

private:
    pid_t child_ = -1;
    int output_ = -1;
    std::string address_;
};

/// How long a request may take, from connecting to the whole reply. Today's search on the largest world has taken 18 s.
inline constexpr std::chrono::seconds kPatience{120};

/// What the game keeps of an account and sends with every request.
struct Account {
    std::string uid, password, md5;
};

/// A GET, or with a form a POST, on a fresh connection as the game sends every request; the parsed reply, or nothing
/// if none came in time.
std::optional<Json> fetch(const std::string& address, const std::string& target,
                          const std::optional<std::string>& form = {}, std::chrono::seconds patience = kPatience);
/// The same timed, in milliseconds; nothing if no reply came.
std::optional<double> timedFetch(const std::string& address, const std::string& target,
                                 const std::optional<std::string>& form = {},
                                 std::chrono::seconds patience = kPatience);

/// The target of a game request as the game writes it.
std::string gameTarget(const Account& account, const std::string& method, const std::string& parameters = "");
/// A game request timed, in milliseconds; nothing if it was refused or no reply came.
std::optional<double> timedCall(const std::string& address, const Account& account, const std::string& method,
                                const std::string& parameters = "");
/// A new account by the game's quick start. Throws if it is refused.
Account quickAccount(const std::string& address);
/// Throws if the password is refused.
Account logIn(const std::string& address, const std::string& user, const std::string& password);

double millisecondsSince(std::chrono::steady_clock::time_point start);

/// Latencies in milliseconds, and the figures drawn from them.
class Latencies {
public:
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    void add(const Latencies& more) { samples_.insert(samples_.end(), more.samples_.begin(), more.samples_.end()); }
    std::size_t count() const { return samples_.size(); }
    /// The nearest rank: 50 gives the median. 0 when there is no sample.
    double percentile(double percent) const;
    double slowest() const;
    std::size_t countAtLeast(double milliseconds) const;

private:
    std::vector<double> samples_;
};

/// Rounded to a tenth of a millisecond, so that a line stays readable.
double rounded(double milliseconds);
