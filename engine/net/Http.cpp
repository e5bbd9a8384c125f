#include "net/Http.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/MainThread.h"
#include "core/Text.h"

namespace engine::Http {
namespace {

constexpr long kConnectSeconds = 30, kTotalSeconds = 60;
constexpr size_t kLargestReply = 64 << 20;
constexpr int kSucceeded = 200;

/// What the worker gets of a request; counted objects stay on the main thread.
struct Transfer {
    bool post = false;
    std::string url, body;
};

struct Outcome {
    int status = 0;
    std::string body, error;
    /// The transfers after it wait until its handler has run, which may send it again.
    bool holdsTheQueue = false;
};

/// Escapes only what cannot stand in a request line, and leaves the caller's own escapes alone.
std::string sendable(std::string_view url) {
    std::string escaped;
    for (char c : url) escaped += c > ' ' && c < 0x7f ? std::string(1, c) : percentEncode({&c, 1});
    return escaped;
}

size_t collect(char* bytes, size_t, size_t count, void* body) {
    auto& text = *static_cast<std::string*>(body);
    return text.append(bytes, count).size() <= kLargestReply ? count : 0;
}

// Each transfer has a connection of its own: on a reused one that breaks, the library would send the request again,
// and the server might then carry out a purchase twice.
Outcome perform(const Transfer& transfer) {
    Outcome outcome;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    auto set = [&](CURLoption option, auto value) { curl_easy_setopt(handle.get(), option, value); };
    set(CURLOPT_URL, sendable(transfer.url).c_str());
    set(CURLOPT_PROTOCOLS_STR, "http");
    set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    set(CURLOPT_TIMEOUT, kTotalSeconds);
    set(CURLOPT_WRITEFUNCTION, &collect);
    set(CURLOPT_WRITEDATA, &outcome.body);
    if (transfer.post) {
        set(CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer.body.size()));
        set(CURLOPT_POSTFIELDS, transfer.body.data());
    }
    if (CURLcode code = curl_easy_perform(handle.get()); code != CURLE_OK) return {.error = curl_easy_strerror(code)};

    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    outcome.status = static_cast<int>(status);
    return outcome;
}

class Client {
public:
    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::thread([this] { work(); }).detach();
    }

    void send(HttpRequest* request) {
        if (watcher_) watcher_(*request);
        Transfer transfer{request->method == HttpRequest::Method::Post, request->url, request->body};
        const std::lock_guard lock(mutex_);
        // The game pays first and tells the server afterwards, so a failed request that its handler sends again must
        // still reach the server before the ones that were sent after it.
        if (isHeld_ && request == answering_) {
            unanswered_.emplace_front(request);
            transfers_.push_front(std::move(transfer));
        } else {
            unanswered_.emplace_back(request);
            transfers_.push_back(std::move(transfer));
        }
        changed_.notify_all();
    }

    /// A queue held back after a failure is idle too: only the main thread can move it on.
    bool waitUntilIdle(float seconds) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [this] { return transfers_.empty() || isHeld_; });
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return !transfers_.empty() && !isHeld_; });
            const Transfer transfer = transfers_.front();
            lock.unlock();
            Outcome outcome = perform(transfer);
            lock.lock();
            transfers_.pop_front();
            isHeld_ = outcome.holdsTheQueue = outcome.status != kSucceeded;
            postToMainThread([this, outcome = std::move(outcome)]() mutable { answerOldest(std::move(outcome)); });
            changed_.notify_all();
        }
    }

    void answerOldest(Outcome outcome) {
        HttpResponse response{unanswered_.front(), outcome.status, std::move(outcome.body), std::move(outcome.error)};
        unanswered_.pop_front();
        if (!inspector_ || inspector_(response)) deliver(response);
        if (outcome.holdsTheQueue) {
            const std::lock_guard lock(mutex_);
            isHeld_ = false;
            changed_.notify_all();
        }
    }

public:
    void deliver(HttpResponse& response) {
        answering_ = response.request.get();
        response.request->onResponse(response);
        answering_ = nullptr;
    }

    size_t unanswered() const { return unanswered_.size(); }

    /// Main thread only.
    Inspector inspector_;
    std::function<void(const HttpRequest&)> watcher_;

private:
    std::deque<Ref<HttpRequest>> unanswered_;
    const HttpRequest* answering_ = nullptr;

    std::mutex mutex_;
    std::condition_variable changed_;
    /// The one under way stays at the front until its reply is posted.
    std::deque<Transfer> transfers_;
    bool isHeld_ = false;
};

}  // namespace

void send(HttpRequest* request) { immortal<Client>().send(request); }

bool waitUntilIdle(float seconds) { return immortal<Client>().waitUntilIdle(seconds); }

void inspectReplies(Inspector inspector) { immortal<Client>().inspector_ = std::move(inspector); }

void deliver(HttpResponse& response) { immortal<Client>().deliver(response); }

void watchSending(std::function<void(const HttpRequest&)> watcher) { immortal<Client>().watcher_ = std::move(watcher); }

size_t unanswered() { return immortal<Client>().unanswered(); }

}  // namespace engine::Http
