#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

/// A real HTTP server on the loopback interface that answers from a script and remembers what it was asked.
/// A request is known by its "method" parameter or, without one, by its path.
class ScriptedServer {
public:
    struct Answer {
        std::string body;
        int status = 200;
    };
    struct Request {
        std::string name;
        std::string verb;
        std::string target;  ///< the path and query as they came
        std::map<std::string, std::string> parameters;
    };

    ScriptedServer();
    ~ScriptedServer();

    std::string address() const;
    /// The answers in turn; the last one stays. What has no script is accepted, with empty data.
    void script(const std::string& name, std::vector<Answer> answers);
    void accept(const std::string& name, const std::string& data);
    /// The requests since the last call.
    std::vector<Request> takeRequests();
    std::vector<std::string> takeNames();

private:
    struct Running;
    std::unique_ptr<Running> running_;
};
