#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/Singleton.h"
#include "net/Http.h"
#include "protocol/ReplyHandler.h"
#include "protocol/RequestTable.h"

/// The client side of the game server's protocol. It builds a request from its row of the request table, remembers
/// who waits for it, sends it again if it fails, and hands on the parsed reply or brings up the network-error box.
///
///     HttpProtocolTool::sendDataWithPost<HTTP_SEND_BUILDER_MOVE>({this, &TileMapSprite::onMoved}, x, y, toX, toY);
///
/// The values are those of the type's row, in order; the player's uid is added here. A wrong number or kind of
/// values does not compile.
class HttpProtocolTool : public engine::Object, public Singleton<HttpProtocolTool> {
public:
    using Method = engine::HttpRequest::Method;
    /// The values of a row as text, not yet encoded.
    using Values = std::vector<std::string>;

    /// Sends by GET, despite the name, and logs the URL without the account.
    template <HttpProtocolType Type, class... Args>
    static void sendDataWithPost(const ReplyHandler& onReply, const Args&... args) {
        getInstance()->sendAndLog(Type, onReply, valuesOf<Type>(args...));
    }
    /// By GET, without the log line.
    template <HttpProtocolType Type, class... Args>
    static void receiveDataWithPost(const ReplyHandler& onReply, const Args&... args) {
        getInstance()->receiveData(Type, onReply, nullptr, valuesOf<Type>(args...), Method::Get);
    }
    template <HttpProtocolType Type, class... Args>
    static void receiveDataWithGet(const ReplyHandler& onReply, const Args&... args) {
        receiveDataWithPost<Type>(onReply, args...);
    }
    /// By POST, which carries no account.
    template <HttpProtocolType Type, class... Args>
    static void receiveDataWithRealPost(const ReplyHandler& onReply, const Args&... args) {
        getInstance()->receiveData(Type, onReply, nullptr, valuesOf<Type>(args...), Method::Post);
    }
    /// `jsonText`, unless null, rides on a GET as "jsonstr".
    void receiveData(HttpProtocolType type, const ReplyHandler& onReply, const char* jsonText, const Values& values,
                     Method method);

    /// Forgets who waits: the replies still to come are dropped.
    void cleanAllConnect() { pending_.clear(); }
    void CallBack_lostConnet();
    int pendingCount() const { return static_cast<int>(pending_.size()); }

    /// A null node when the body is not a JSON object or array.
    static engine::Json convertHttpResponseToJSON(const engine::HttpResponse& response);
    /// A place to look at every reply while debugging.
    static void printHttpResponse(const engine::HttpResponse&) {}

    struct RequestTexts {
        std::string url, body, tag;
    };
    static RequestTexts getProtocolAllParam(HttpProtocolType type, const char* jsonText, const Values& values,
                                            Method method);

    // The lookups of the request table (ProtocolMaker.cpp). An unknown type asserts and gives an empty text.
    static std::string getUrlMethod(HttpProtocolType type);
    static std::string createUrlParam(HttpProtocolType type, std::string_view uid, const Values& values);
    static std::string getRequestTag(HttpProtocolType type);

private:
    struct Response_struct {
        engine::Ref<engine::HttpRequest> request;
        ReplyHandler onReply;
        int retries = 0;
    };

    template <HttpProtocolType Type, class... Args>
    static Values valuesOf(const Args&... args) {
        constexpr const RequestForm& form = *findRequestForm(Type);
        static_assert(sizeof...(Args) == form.parameterCount(), "the request table lists another number of values");
        static_assert(kindsMatch(form, {std::is_integral_v<Args>...}), "a text where a number belongs, or the reverse");
        return {toText(args)...};
    }
    static constexpr bool kindsMatch(const RequestForm& form, std::initializer_list<bool> areNumbers) {
        const RequestParameter* parameter = form.parameters;
        for (bool isNumber : areNumbers) {
            if (isNumber != parameter++->isNumber) return false;
        }
        return true;
    }
    static std::string toText(int number) { return std::to_string(number); }
    static std::string toText(std::string_view text) { return std::string(text); }

    void sendAndLog(HttpProtocolType type, const ReplyHandler& onReply, const Values& values);
    void checkNetWork(engine::HttpResponse& response);

    std::map<const engine::HttpRequest*, Response_struct> pending_;
};
