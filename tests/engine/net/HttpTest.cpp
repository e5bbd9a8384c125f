/*
 * Sends requests to a small server on the loopback address and collects the replies as strings.
 * The work is done apart from the main thread, and handlers run only when nextFrame() runs the
 * posted tasks. Order matters throughout: requests are answered in the order sent, and a failure
 * holds back those behind it until its handler has had the chance to send again. The last tests
 * cover how long requests and reply targets live.
 */
#include "net/Http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/MainThread.h"

using namespace engine;
using testing::ElementsAre;

namespace {

/// A real server on loopback that echoes each request, after the "delay" and with the "status" that it asks for.
class HttpTest : public testing::Test {
protected:
    HttpTest() {
        auto echo = [](const httplib::Request& request, httplib::Response& response) {
            // A missing "delay" gives an empty text, which atoi reads as 0. stoi would throw on
            // it, hence the test for "status" below.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(request.get_param_value("delay").c_str())));
            response.status = request.has_param("status") ? std::stoi(request.get_param_value("status")) : 200;
            response.set_content(request.method + " " + request.get_param_value("say") + request.body, "text/plain");
        };
        server_.Get("/", echo).Post("/", echo);
        // Binding comes before the thread starts, so the port is already known here. The address
        // ends in "?" and tests just append their parameters.
        address = "http://127.0.0.1:" + std::to_string(server_.bind_to_any_port("127.0.0.1")) + "/?";
        // The constructor returns only once the server runs, so no request or stop() can come too
        // early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~HttpTest() override {
        // stop() makes the listening call return; join() would wait forever without it. Both must
        // come before the members are destroyed.
        server_.stop();
        thread_.join();
    }

    HttpRequest* request(std::string url) {
        auto* made = make<HttpRequest>();
        made->url = std::move(url);
        // Turns a reply into its body or into "failed" with the status, so order and outcome can
        // be compared in one list.
        made->onResponse = [this](HttpResponse& response) {
            replies.push_back(response.succeeded() ? response.body : "failed " + std::to_string(response.status));
        };
        return made;
    }

    static void nextFrame() {
        // Plays one frame: objects without an owner are freed first, then the requests are
        // finished, and last the handlers run. A target freed in the first step is thus gone
        // before its reply is due.
        Object::collectUnowned();
        Http::waitUntilIdle();
        runPostedTasks();
    }

    std::string address;
    std::vector<std::string> replies;

private:
    httplib::Server server_;
    std::thread thread_;
};

/// A loopback port that refuses every connection: it is bound, so nobody else can listen on it, but never listened on.
class RefusingPort {
public:
    RefusingPort() {
        // The port stays zero, which lets the system choose a free one; getsockname() then tells
        // which.
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof where;
        EXPECT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&where), length), 0);
        EXPECT_EQ(getsockname(socket_, reinterpret_cast<sockaddr*>(&where), &length), 0);
        port_ = ntohs(where.sin_port);
    }
    ~RefusingPort() { close(socket_); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int socket_ = socket(AF_INET, SOCK_STREAM, 0);
    int port_ = 0;
};

}  // namespace

TEST_F(HttpTest, RepliesComeInOrderAndOnlyOnTheMainThreadsFrame) {
    // The first reply takes 80 ms, so the quicker ones behind it would overtake it if the order
    // were not kept.
    Http::send(request(address + "say=slow&delay=80"));
    for (const char* body : {"", "a=1"}) {
        HttpRequest* post = request(address);
        post->method = HttpRequest::Method::Post;
        post->body = body;
        Http::send(post);
    }
    // The blank and the Chinese character must be escaped on the way, but "%26" is an escape
    // already and must arrive as "&", not as "%26".
    Http::send(request(address + "say=小 城%26"));
    Http::waitUntilIdle();
    // The answers are in by now, but no handler has run, because no task has been run on this
    // thread.
    EXPECT_THAT(replies, ElementsAre());
    nextFrame();
    EXPECT_THAT(replies, ElementsAre("GET slow", "POST ", "POST a=1", "GET 小 城&"));
}

TEST_F(HttpTest, OnlyStatus200OverPlainHttpSucceeds) {
    const RefusingPort closed;
    // 204 counts as a failure although HTTP calls it a success. A refused connection, another
    // scheme and an empty address never get a status and report 0.
    for (const std::string& url : {address + "status=204", address + "status=403", closed.url(),
                                   std::string("file:///etc/passwd"), std::string()}) {
        Http::send(request(url));
    }
    // Each failure holds the rest back until its handler has run.
    for (int frame = 0; frame < 5; ++frame) nextFrame();
    EXPECT_THAT(replies, ElementsAre("failed 204", "failed 403", "failed 0", "failed 0", "failed 0"));
}

TEST_F(HttpTest, AFailedRequestSentAgainGoesBeforeTheOnesSentAfterIt) {
    HttpRequest* first = request(address + "say=first&status=503");
    first->onResponse = [this](HttpResponse& response) {
        replies.push_back(response.succeeded() ? response.body : "failed " + std::to_string(response.status));
        if (response.succeeded()) return;
        // The same request object is sent again from inside its handler with a new address. It
        // takes its old place, so "second" still waits for it.
        response.request->url = address + "say=again";
        Http::send(response.request);
    };
    Http::send(first);
    Http::send(request(address + "say=second"));
    for (int frame = 0; frame < 3; ++frame) nextFrame();
    EXPECT_THAT(replies, ElementsAre("failed 503", "GET again", "GET second"));
}

TEST_F(HttpTest, ARequestCanResendItselfAndIsFreedAfterItsLastReply) {
    // The test holds only a Weak, so the request lives as long as something in the sending keeps
    // it.
    const Weak<HttpRequest> retried = request(address);
    int answers = 0;
    retried->onResponse = [&](HttpResponse& response) {
        if (++answers == 1) Http::send(response.request);
    };
    Http::send(retried);
    // The second reply is the last. The third frame brings no answer, but it frees the request,
    // which has had no owner since.
    for (int expected : {1, 2, 2}) {
        nextFrame();
        EXPECT_EQ(answers, expected);
    }
    EXPECT_TRUE(retried.expired());
}

TEST_F(HttpTest, AReplyToATargetThatHasGoneIsDropped) {
    HttpRequest* orphan = request(address);
    // Nothing owns the target, so nextFrame() frees it before the reply is handed out, and the
    // handler must stay silent.
    orphan->onResponse = {make<Object>(), [] { ADD_FAILURE(); }};
    Http::send(orphan);
    nextFrame();
}
