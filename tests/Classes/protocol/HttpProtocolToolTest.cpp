/*
 * Sends requests through the protocol tool to a scripted server and checks what goes out, how
 * often it is tried again and which handlers are called. Handlers made by recorder collect their
 * replies in one vector, so a test compares the number of replies with the number of requests.
 * settle runs the exchange to its end, retries included. The last test needs no connection and
 * feeds reply bodies directly to the JSON conversion.
 */
#include "protocol/HttpProtocolTool.h"

#include "Classes/support/HubTest.h"
#include "app/ShareClass.h"
#include "scene/Layer.h"

using namespace engine;
using namespace testing;

namespace {

constexpr char kAccepted[] = R"({"return_code":0,"data":{}})";

class Requests : public HubTest {
protected:
    Requests() { connect(); }

    ReplyHandler recorder() {
        return [this](const Json& reply) { replies.push_back(reply); };
    }

    std::vector<Json> replies;
};

TEST_F(Requests, WriteTheirRowInOrderAndEncodeEachTextOnce) {
    // The text already contains %41. It has to arrive as %2541: left as it is, the server would
    // read an A, and encoded twice it would become %252541.
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_BUILDER_PLACE>({}, 12, -3, "a&b=c #%41+", "中");
    hub().requestServerData_firendList({});
    // Without a clan there is nothing to ask, so three calls give two requests.
    hub().requestServerData_clanRank({}, kNoClan);
    settle();

    const auto sent = server.takeRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].verb, "GET");
    EXPECT_EQ(sent[0].target,
              "/game_api/?method=build.place&uid=ann%40home&x=12&y=-3&name=a%26b%3Dc%20%23%2541%2B&type=%E4%B8%AD" +
                  ShareClass::getInstance()->accountSuffix());
    EXPECT_THAT(sent[1].target, HasSubstr("&friends=&platform=&platform=UC"));
}

TEST_F(Requests, OfAnUnknownTypeAssertAndYieldNothing) {
    // 91 stands for no request type. The assertion raises one alert, and the call still returns,
    // with an empty method.
    EXPECT_EQ(HttpProtocolTool::getUrlMethod(static_cast<HttpProtocolType>(91)), "");
    EXPECT_THAT(host.alerts, ElementsAre(AllOf(StartsWith("Assert error"), HasSubstr("getUrlMethod"))));
}

TEST_F(Requests, AreTriedThreeTimesUnlessTheServerSaysNo) {
    // An empty 503 or 404 is tried again, up to three attempts in all. Other failures end after
    // one, even a 403, 500 or 502 with a good body, and so does a reply that is not whole JSON. A
    // return_code of 7 is still an answer from the server, and the handler gets it.
    const struct {
        std::vector<ScriptedServer::Answer> answers;
        size_t attempts;
        bool delivered;
    } cases[] = {{{{"", 503}, {"", 404}, {kAccepted}}, 3, true},
                 {{{R"({"return_code":7,"data":"no"})"}}, 1, true},
                 {{{"", 503}}, 3, false},
                 {{{kAccepted, 403}}, 1, false},
                 {{{kAccepted, 500}}, 1, false},
                 {{{kAccepted, 502}}, 1, false},
                 {{{"<html>"}}, 1, false},
                 {{{R"({"return_code":0,"da)"}}, 1, false},
                 {{{""}}, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answers[0].status) + c.answers[0].body);
        // The quickest failures arrive before this change of scene has taken place.
        hub().changeScene(make<Scene>());
        // The vector is shared by the cases, so an earlier reply would be counted here.
        replies.clear();
        server.script("attack.rank", c.answers);
        hub().requestServerData_playerRank(recorder());
        settle();
        EXPECT_EQ(server.takeRequests().size(), c.attempts);
        EXPECT_EQ(replies.size(), c.delivered ? 1u : 0u);
        // The network error has to show in exactly those cases where no reply was delivered.
        EXPECT_EQ(boxText().find(kNetworkError) == std::string::npos, c.delivered);
        EXPECT_EQ(HttpProtocolTool::getInstance()->pendingCount(), 0);
    }
}

TEST_F(Requests, TriedAgainReachTheServerBeforeTheOnesSentAfterThem) {
    server.script("attack.rank", {{"", 503}, {kAccepted}});
    hub().requestServerData_playerRank(recorder());
    hub().requestServerData_TopclanRank(recorder());
    settle();
    // The second attempt goes out before the clan ranking, so the server sees requests in the
    // order of the calls.
    EXPECT_THAT(server.takeNames(), ElementsAre("attack.rank", "attack.rank", "attack.clan_rank"));
    EXPECT_THAT(replies, SizeIs(2));
}

TEST_F(Requests, SentBeforeAFailureAreNotAnswered) {
    // A 500 is not tried again, and the failure also drops the handler of the request behind it,
    // although that one had reached the server.
    server.script("attack.rank", {{"", 500}});
    hub().requestServerData_playerRank(recorder());
    hub().requestServerData_TopclanRank(recorder());
    settle();
    EXPECT_THAT(server.takeNames(), ElementsAre("attack.rank", "attack.clan_rank"));
    EXPECT_THAT(replies, IsEmpty());
}

TEST_F(Requests, SurviveAGoneTargetAndAHandlerThatDropsThemAll) {
    // Nothing owns the target, so collectUnowned frees it before the reply comes. Its handler must
    // then not run.
    hub().requestServerData_playerRank({make<Object>(), [] { ADD_FAILURE() << "the target has gone"; }});
    Object::collectUnowned();
    // Dropping all requests also drops the handler that is running. The 40 characters are too long
    // for the usual small string buffer and lie on the heap, so reading note afterwards fails if
    // the handler has been destroyed under it.
    hub().requestServerData_playerRank([this, note = std::string(40, 'x')] {
        HttpProtocolTool::getInstance()->cleanAllConnect();
        replies.push_back(note);
    });
    // Dropped by the handler before it, so its reply is not recorded.
    hub().requestServerData_playerRank(recorder());
    settle();
    EXPECT_THAT(replies, ElementsAre(Json(std::string(40, 'x'))));
    EXPECT_EQ(boxText(), "");
}

TEST(ReplyText, IsUnescapedWithoutChangingTheDocument) {
    const struct {
        const char* written;
        std::string read;
    } cases[] = {{R"(\u4e2d\u00E9\u0041)", "中éA"},
                 {R"(\ud83d\ude00)", "😀"},
                 {R"(\ud83dx\ude00)", "\uFFFDx\uFFFD"},
                 {R"(\u0022,\u0022gem\u0022:9)", R"(","gem":9)"},
                 {R"(\u005c)", "\\"},
                 {R"(\\u0041)", R"(\u0041)"},
                 {R"(a\u000ab\u0000c)", std::string("a\nb\0c", 5)},
                 {R"(\u12G4!)", "\x12!"}};
    for (const auto& c : cases) {
        const Json reply = HttpProtocolTool::convertHttpResponseToJSON(
            {.body = std::string(R"({"name":")") + c.written + R"(","gem":1})"});
        // gem has to be 1 still, which shows that the rest of the document was read as written.
        EXPECT_EQ(reply.write(), Json::object({{"name", c.read}, {"gem", 1}}).write()) << c.written;
    }
    // An escape cut off in the middle, a backslash at the very end, and valid JSON that is not an
    // object: each gives null.
    for (const char* cutShort : {R"({"a":"\u4e)", R"({"a":"\)", "7"}) {
        EXPECT_TRUE(HttpProtocolTool::convertHttpResponseToJSON({.body = cutShort}).isNull()) << cutShort;
    }
}

}  // namespace
