// The load screen's way from the start button, through the account panels and the passport service, to the login.

#include <algorithm>

#include "app/AccountPanel.h"
#include "app/Deployment.h"
#include "app/LoadLayer.h"
#include "app/ShareClass.h"
#include "app/VantrelLogin.h"
#include "app/WaitLayer.h"
#include "data/DataManager.h"
#include "data/MSGObject.h"
#include "economy/shop/resourceFunction.h"

using namespace engine;

namespace {

constexpr size_t kShortestEntry = 6;

/// What was typed for the request that is out; its reply does not repeat it.
std::string pendingAccount, pendingPassword;

ShareClass& bridge() { return *ShareClass::getInstance(); }

bool checkLengths(const std::string& account, const std::string& password) {
    if (account.size() >= kShortestEntry && password.size() >= kShortestEntry) return true;
    showWarning("您输入的用户或密码长度不合法");
    return false;
}

/// Ends the wait for the passport service, and shows its reason if it has refused.
bool isGranted(const Json& reply) {
    WaitLayer::removeWaitLayer();
    if (!reply.has("hret")) return false;
    if (reply["hret"].asInt() == 0) return true;
    if (reply.has("detail")) showWarning(reply["detail"].asString());
    return false;
}

}  // namespace

void LoadLayer::checkVersionCallback() {
    WaitLayer::removeWaitLayer();
    if (bridge().checkUserInfo() && bridge().isUseOfficiaLogin()) {
        login(bridge().userInfo().passport, bridge().userInfo().password);
    } else {
        login();
    }
}

void LoadLayer::login() {
    hub().initData();
    if (!bridge().isLogin() && hub().getIsFirstLogin()) {
        bridge().showStartButton();
    } else {
        bridge().loginSDK();
    }
}

void LoadLayer::login(const std::string& account, const std::string& password) {
    hub().HideTB_UI();
    const std::string& savedSuffix = bridge().userInfo().channel;
    const std::string fullName = account + (savedSuffix.empty() ? deployment().accountSuffix : savedSuffix);
    pendingPassword = password;
    VantrelLogin::getInstance()->Login(&LoadLayer::LoginCallback, fullName, password);
    WaitLayer::addWaitLayer();
}

// ---- The buttons ----

void LoadLayer::callback_login() { bridge().isUseOfficiaLogin() ? ShowNode(NodeName::Login) : bridge().loginSDK(); }

void LoadLayer::ShowNode(NodeName panel) {
    bridge().showStartButton(false);
    if (panel == NodeName::Login) {
        bridge().loginPanel = addChild(LumoBuildGameLandOne::runThisNode("lmbResources/Ui_GameLand_One.lmbi"));
    } else {
        bridge().registrationPanel = addChild(LumoBuildGameLandTwo::runThisNode("lmbResources/Ui_GameLand_Two.lmbi"));
    }
}

void LoadLayer::HideNode(NodeName panel) {
    const auto close = [](auto& open) {
        if (!open) return;
        open->removeTextField();
        open->removeFromParent();
        open = nullptr;
    };
    panel == NodeName::Login ? close(bridge().loginPanel) : close(bridge().registrationPanel);
}

void LoadLayer::callbackRegist_touch(Object* payload) {
    const Json press = MSGObject::nodeOf(payload);
    const bool onLogin = press.name() == LumoBuildGameLandOne::kLayoutClass;
    const NodeName panel = onLogin ? NodeName::Login : NodeName::Registration;

    switch (press.asInt()) {
        case AccountPanel::kClose:
            HideNode(panel);
            bridge().showStartButton();
            break;
        case AccountPanel::kOtherPanel:
            ShowNode(onLogin ? NodeName::Registration : NodeName::Login);
            HideNode(panel);
            break;
        case AccountPanel::kQuickAccount:
            if (!onLogin) break;
            VantrelLogin::getInstance()->QuicklyLogin(&LoadLayer::QuiclyLoignCallback);
            WaitLayer::addWaitLayer();
            break;
    }
}

void LoadLayer::callbackLogin(Object* payload) {
    const Json typed = MSGObject::nodeOf(payload);
    if (checkLengths(typed.name(), typed.asString())) login(typed.name(), typed.asString());
}

void LoadLayer::callbackRigest(Object* payload) {
    const Json typed = MSGObject::nodeOf(payload);
    const std::string account = typed.name(), password = typed.asString();
    if (!checkLengths(account, password)) return;
    if (checkStrHasUtf(account) || checkStrHasUtf(password)) {
        return showWarning("您输入的字符不合法，请输入英文或数字组合");
    }
    pendingAccount = account;
    pendingPassword = password;
    VantrelLogin::getInstance()->Register(&LoadLayer::registCallback, account + bridge().userInfo().channel, password);
    WaitLayer::addWaitLayer();
}

bool LoadLayer::checkStrHasUtf(std::string_view text) {
    return !std::ranges::all_of(
        text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// ---- The passport service's replies ----

void LoadLayer::LoginCallback(const Json& reply) {
    HideNode(NodeName::Login);
    HideNode(NodeName::Registration);
    if (isGranted(reply)) {
        // The account is taken: what was refused on the way to it no longer stands over the loading.
        spending().removeMessages();
        bridge().saveUserInfo(reply, pendingPassword);
        bridge().loginSDK();
    } else {
        // Also when the reply says nothing: with the panels gone there would be no way on.
        bridge().showStartButton();
    }
}

void LoadLayer::registCallback(const Json& reply) {
    if (!isGranted(reply)) return;
    bridge().saveUserInfo(reply, pendingPassword);
    login(pendingAccount, pendingPassword);
}

void LoadLayer::QuiclyLoignCallback(const Json& reply) {
    if (!isGranted(reply)) return;
    bridge().saveUserInfo(reply, reply["password"].asString());
    const struct_userInfo& saved = bridge().userInfo();
    bridge().showsystemMessage(
        "提示", "登陆成功,您的帐号为:" + saved.passport + ",您的密码为:" + saved.password + ",请妥善保管");
    login(saved.passport, saved.password);
}
