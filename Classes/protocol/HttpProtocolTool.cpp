/*
 * Turns a request type and its values into HTTP texts, sends them and follows the request to its
 * end. receiveData() records the request in pending_, and checkNetWork() looks it up there for
 * each response, then resends it, hands the parsed reply to the handler or reports an error. A
 * final failure drops all waiting requests, not only the one that failed.
 */
#include "protocol/HttpProtocolTool.h"

#include "app/ShareClass.h"
#include "core/Log.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "protocol/NSCode.h"

using namespace engine;

namespace {

constexpr int kMaxRetries = 2;

std::string apiAddress() { return "http://" + ShareClass::getInstance()->gameHost() + "/game_api/"; }

std::string queryOf(HttpProtocolType type, const HttpProtocolTool::Values& values) {
    // The separator is added only when parameters follow, so a request without any does not end in
    // "&".
    const std::string parameters = HttpProtocolTool::createUrlParam(type, hub().getUID(), values);
    return HttpProtocolTool::getUrlMethod(type) + (parameters.empty() ? "" : "&") + parameters;
}

}  // namespace

HttpProtocolTool::RequestTexts HttpProtocolTool::getProtocolAllParam(HttpProtocolType type, const char* jsonText,
                                                                     const Values& values, Method method) {
    RequestTexts texts{.url = apiAddress(), .tag = getRequestTag(type)};
    // A POST carries the query in its body and returns here, so neither `jsonText` nor the account
    // suffix is added.
    if (method == Method::Post) {
        texts.body = queryOf(type, values);
        return texts;
    }
    texts.url += "?" + queryOf(type, values);
    if (jsonText) texts.url += "&jsonstr=" + percentEncode(jsonText);
    texts.url += ShareClass::getInstance()->accountSuffix();
    return texts;
}

void HttpProtocolTool::sendAndLog(HttpProtocolType type, const ReplyHandler& onReply, const Values& values) {
    // Never the whole URL: the account suffix carries the password.
    logDebug("url={}?{}", apiAddress(), queryOf(type, values));
    receiveData(type, onReply, nullptr, values, Method::Get);
}

void HttpProtocolTool::receiveData(HttpProtocolType type, const ReplyHandler& onReply, const char* jsonText,
                                   const Values& values, Method method) {
    RequestTexts texts = getProtocolAllParam(type, jsonText, values, method);
    auto* request = make<HttpRequest>();
    request->method = method;
    request->url = std::move(texts.url);
    request->body = std::move(texts.body);
    request->tag = std::move(texts.tag);
    request->onResponse = {this, &HttpProtocolTool::checkNetWork};
    // Recorded before sending, so that the response finds its entry. The reference held there
    // keeps the request alive, and with it the pointer used as key.
    pending_[request] = {request, onReply};
    Http::send(request);
}

void HttpProtocolTool::checkNetWork(HttpResponse& response) {
    const auto entry = pending_.find(response.request);
    // The entry is gone after cleanAllConnect(), and a late response is dropped here.
    if (entry == pending_.end()) return;

    GAME_ERROR error = ShareClass::checkRequset(response);
    // Only Other is worth another try. Failures one and two send the request again; the third
    // makes the count 3, above the limit, and falls through to the error box.
    if (error == GAME_ERROR::Other && ++entry->second.retries <= kMaxRetries) return Http::send(response.request);

    if (error == GAME_ERROR::None) {
        // The entry goes first: the handler may reload the game, which clears them all.
        const ReplyHandler onReply = std::move(entry->second.onReply);
        pending_.erase(entry);
        // Without a handler the body is not even parsed, so an unreadable one raises no error.
        if (!onReply) return;
        printHttpResponse(response);
        if (const Json reply = convertHttpResponseToJSON(response); !reply.isNull()) return onReply(reply);
        // The server may well have acted on the request, so an unreadable reply is no reason to send it again.
        error = GAME_ERROR::Other;
    }
    cleanAllConnect();
    ShareClass::getInstance()->showNetErrorMessage(error, true);
}

Json HttpProtocolTool::convertHttpResponseToJSON(const HttpResponse& response) {
    std::string text;
    NSCode::replaceUnicode_C(text, response.body);
    // The text is cut at the first NUL, if there is one, before parsing; a failed parse becomes a
    // null node.
    return Json::parse(std::string_view(text).substr(0, text.find('\0'))).value_or(Json());
}

void HttpProtocolTool::CallBack_lostConnet() {
    cleanAllConnect();
    ShareClass::getInstance()->loginFialdCallback();
}
