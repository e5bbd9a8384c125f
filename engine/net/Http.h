#pragma once

#include <functional>
#include <string>

#include "core/Callback.h"

namespace engine {

struct HttpResponse;

/// One request. It can be sent again, also from its own handler.
struct HttpRequest : Object {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    std::string body;  // of a POST, as a form; may be empty
    std::string tag;
    Callback<void(HttpResponse&)> onResponse;
};

struct HttpResponse {
    Ref<HttpRequest> request;
    int status = 0;  // 0 when no reply came
    std::string body;
    std::string error;

    bool succeeded() const { return status == 200; }
};

/// Plain HTTP on one worker thread, one request at a time, in the order sent; 30 s to connect and 60 s in all.
namespace Http {

/// Keeps the request until it is answered. The handler runs on the main thread in a later frame, never in this call.
/// After a failure the requests behind it wait for that handler, and if it sends the request again, it goes first.
void send(HttpRequest* request);

/// Waits until every request sent so far has its reply posted to the main thread; false if that takes longer than
/// `seconds`. For scripts, tests and a host that is closing.
bool waitUntilIdle(float seconds = 600);

/// A test host's look at every reply on the main thread, before its handler runs: it may change the reply, or keep it
/// (return false) and hand it over later with deliver(). Nothing in the game sets one; an empty one is the plain path.
using Inspector = std::function<bool(HttpResponse&)>;
void inspectReplies(Inspector inspector);
/// Runs the handler of a reply that the inspector kept.
void deliver(HttpResponse& response);
/// The same host's look at every request as it is sent, before it can reach the server.
void watchSending(std::function<void(const HttpRequest&)> watcher);
/// The requests sent and not yet answered. Main thread only.
size_t unanswered();

}  // namespace Http
}  // namespace engine
