/*
 * Runs the checks that come before the login. The status server is asked first; its reply names
 * the game host, which is then asked whether this version may go on. Each reply starts the next
 * step, ends the chain in the stored callback or puts up a message. An exchange that fails ends in
 * a box whose button reloads the game.
 */
#include "app/ShareClass.h"

#include "actions/Actions.h"
#include "app/Deployment.h"
#include "dialog/CMyMessageBox.h"
#include "protocol/HttpProtocolTool.h"
#include "scene/Director.h"

using namespace engine;

namespace {

void postCheck(std::string url, Callback<void(HttpResponse&)> onResponse) {
    auto* request = make<HttpRequest>();
    request->method = HttpRequest::Method::Post;
    request->url = std::move(url);
    request->onResponse = std::move(onResponse);
    Http::send(request);
}

}  // namespace

void ShareClass::launch(Callback<void()> onPassed, Node* layer) {
    // Both are stored before the request goes out, because the reply handlers find them only
    // through these members.
    onChecksPassed_ = std::move(onPassed);
    launchLayer_ = layer;
    checkServerState();
}

// Both checks send the device part only: after a reload the account suffix still holds the password.
void ShareClass::checkServerState() {
    const bool smallScreen = channelKind() == ChannelKind::SmallScreen;
    const std::string& server = smallScreen ? deployment().smallScreenStatusServer : deployment().statusServer;
    postCheck("http://" + server + "/login_status/?" + otherUrl(), {this, &ShareClass::callback_checkServerState});
}

void ShareClass::callback_checkServerState(HttpResponse& response) {
    const Json reply = readReply(response, false);
    // Null means that readReply has already put up the error box, so the chain simply ends here.
    if (reply.isNull()) return;
    if (!isAccepted(reply)) return showsystemMessage("提示", reply["data"]["notice"].asString());

    // checkVersion builds its URL from this host, so it must be set first.
    gameHost_ = reply["host_ip"].asString();
    // Without a "chat" entry the address and port keep their former values, so they mean something
    // only while this flag is true.
    isOpenDailog_ = reply.has("chat");
    if (isOpenDailog_) {
        dailogIP_ = reply["chat"]["host_ip"].asString();
        dailogPort_ = reply["chat"]["host_port"].asInt();
    }
    if (channelKind() == ChannelKind::Portal91) return onChecksPassed_();
    checkVersion();
}

void ShareClass::checkVersion() {
    postCheck("http://" + gameHost_ + "/upgrade/?" + otherUrl(), {this, &ShareClass::callback_checkVersion});
}

void ShareClass::callback_checkVersion(HttpResponse& response) {
    const Json reply = readReply(response, false);
    if (reply.isNull()) return;
    // A refusal is a normal answer here: it carries the address of the update, and the launch does
    // not go on.
    if (isAccepted(reply)) return onChecksPassed_();
    updateAddress_ = reply["data"]["url"].asString();
    showMessageBox(Director::latestScene(), "发现新版本，请点击确定及时更新！", {this, &ShareClass::updateApp});
}

GAME_ERROR ShareClass::checkRequset(const HttpResponse& response) {
    if (response.succeeded()) return GAME_ERROR::None;
    switch (response.status) {
        case 500: return GAME_ERROR::Status500;
        case 403: return GAME_ERROR::Status403;
        case 502: return GAME_ERROR::Status502;
        default: return GAME_ERROR::Other;
    }
}

void ShareClass::showNetErrorMessage(GAME_ERROR, bool onCurrentScene) {
    // On a scene that is on its way out the box would be lost, and with it the only way off the loading screen.
    Node* parent = onCurrentScene || !launchLayer_ ? Director::latestScene() : launchLayer_.get();
    if (!parent) return;
    Node* box = showMessageBox(parent, "网络连接错误，点击确定尝试重新连接", {this, &ShareClass::reloadGame});
    box->runAction(act::sequence({act::scaleTo(0.1f, 1.2f), act::scaleTo(0.1f, 1)}));
}

// Gives the reply as a JSON object, or null once the error box is up, so callers only test for
// null and stop. A successful response whose body is not an object, such as an array, also counts
// as failed, although its error is None.
Json ShareClass::readReply(const HttpResponse& response, bool onCurrentScene) {
    const GAME_ERROR error = checkRequset(response);
    if (error == GAME_ERROR::None) {
        HttpProtocolTool::printHttpResponse(response);
        if (Json reply = HttpProtocolTool::convertHttpResponseToJSON(response); reply.isObject()) return reply;
    }
    showNetErrorMessage(error, onCurrentScene);
    return {};
}
