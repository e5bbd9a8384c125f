/*
 * Sends the login, registration and quick registration requests to the passport service. Each
 * public method stores its handler in a member of its own and calls ask, which builds the URL from
 * the service name, the account part and the device part. The reply passes through
 * ShareClass::readReply, and only a usable one reaches the stored handler.
 */
#include "app/VantrelLogin.h"

#include "app/Deployment.h"
#include "app/ShareClass.h"
#include "core/Log.h"
#include "core/Text.h"
#include "net/Http.h"

using namespace engine;

namespace {

// Encoding keeps a "&" or "=" in a name from splitting the query: the user "a&b" becomes
// "user=a%26b&". The closing "&" lets deviceQuery follow directly.
std::string accountQuery(const std::string& account, const std::string& password) {
    return fmt::format("user={}&password={}&", percentEncode(account), percentEncode(password));
}

std::string deviceQuery() {
    const struct_deviceInfo& device = ShareClass::getInstance()->deviceInfo();
    // The values are views and own no text, so the table must not outlive the device record. The
    // device id fills two fields.
    const std::pair<const char*, std::string_view> fields[] = {{"subgame", "selftest"},
                                                               {"macAddr", device.deviceId},
                                                               {"chanId", device.channelId},
                                                               {"ua", device.userAgent},
                                                               {"udid", device.deviceId},
                                                               {"os", device.osName},
                                                               {"os_version", device.osVersion},
                                                               {"reslution", device.resolution},
                                                               {"version", device.versionCode},
                                                               {"imei", device.imei},
                                                               {"o_version", "1.0"},
                                                               {"detail", "1"},
                                                               {"o_type", "json"}};
    // The first pair has no "&" in front, because ask puts this text right after the "?" or after
    // the account part, which ends in one.
    std::string query = "game=vtl";
    for (const auto& [key, value] : fields) query += fmt::format("&{}={}", key, percentEncode(value));
    return query;
}

void ask(const char* service, const std::string& account, const ReplyHandler& onReply) {
    auto* request = make<HttpRequest>();
    request->url =
        fmt::format("http://{}/passport_publish/{}?{}{}", deployment().passportServer, service, account, deviceQuery());
    // The handler is captured by value, since the reply arrives after ask has returned and its
    // reference parameter is gone.
    request->onResponse = [onReply](HttpResponse& response) {
        // True puts the error box on the latest scene instead of the launch layer.
        const Json reply = ShareClass::getInstance()->readReply(response, true);
        if (!reply.isNull()) onReply(reply);
    };
    Http::send(request);
}

}  // namespace

void VantrelLogin::Login(ReplyHandler onReply, const std::string& account, const std::string& password) {
    logDebug("已使用官网登陆 {}", account);
    onLogin_ = std::move(onReply);
    ask("login.sa", accountQuery(account, password), {this, &VantrelLogin::callback_Login});
}

void VantrelLogin::Register(ReplyHandler onReply, const std::string& account, const std::string& password) {
    logDebug("已使用官网注册 {}", account);
    onRegister_ = std::move(onReply);
    ask("register.sa", accountQuery(account, password), {this, &VantrelLogin::callback_Register});
}

void VantrelLogin::QuicklyLogin(ReplyHandler onReply) {
    logDebug("\n已使用官网快速注册\n");
    onQuickLogin_ = std::move(onReply);
    // With no account to send, the query starts at "game=".
    ask("fastLogon", "", {this, &VantrelLogin::callback_QuicklyLogin});
}
