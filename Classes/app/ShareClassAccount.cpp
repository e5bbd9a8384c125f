#include "app/ShareClass.h"

#include "app/Deployment.h"
#include "app/VantrelLogin.h"
#include "core/Host.h"
#include "core/Log.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "protocol/NetDataLoader.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {

constexpr char kPassportKey[] = "userInfo.passport";
constexpr char kPasswordKey[] = "userInfo.password";
constexpr char kMd5Key[] = "userInfo.md5";
constexpr char kChannelKey[] = "userInfo.channel";
constexpr char kChangeUserKey[] = "ischangeUser";

/// The plain copy goes only once the protected one is on the disk, so a failed write cannot lose the account.
void storePassword(const std::string& password) {
    KeyValueStore::secrets().setString(kPasswordKey, password);
    if (!KeyValueStore::secrets().flush()) return;
    KeyValueStore::shared().remove(kPasswordKey);
    KeyValueStore::shared().flush();
}

/// Earlier versions kept the password among the plain settings.
std::string loadPassword() {
    const std::string password =
        KeyValueStore::secrets().getString(kPasswordKey, KeyValueStore::shared().getString(kPasswordKey));
    if (KeyValueStore::shared().has(kPasswordKey)) storePassword(password);
    return password;
}

}  // namespace

void ShareClass::saveUserInfo(const Json& passportReply, std::string password) {
    if (passportReply.has("md5")) user_.md5 = passportReply["md5"].asString();
    // A reply that names no account in words would leave the device without the one it has.
    const Json& named = passportReply["passport"];
    if (named.isString() && !named.asString().starts_with('@') && !named.asString().empty()) {
        const std::string fullName = named.asString();
        user_.passport = fullName.substr(0, fullName.find('@'));
        user_.channel = fullName.substr(user_.passport.size());
    }
    if (user_.channel.empty()) user_.channel = deployment().accountSuffix;
    user_.password = std::move(password);

    storePassword(user_.password);
    KeyValueStore& store = KeyValueStore::shared();
    store.setString(kPassportKey, user_.passport);
    store.setString(kMd5Key, user_.md5);
    store.setString(kChannelKey, user_.channel);
    store.setBool(kChangeUserKey, false);
    store.flush();
}

void ShareClass::getUserInfo() {
    const KeyValueStore& store = KeyValueStore::shared();
    user_ = {.passport = store.getString(kPassportKey),
             .password = loadPassword(),
             .channel = store.getString(kChannelKey),
             .md5 = store.getString(kMd5Key)};
    if (user_.channel.empty()) user_.channel = deployment().accountSuffix;
}

bool ShareClass::checkUserInfo() {
    getUserInfo();
    return !user_.password.empty() && !user_.passport.empty() && !ischangeUser(false);
}

bool ShareClass::ischangeUser(bool change) {
    KeyValueStore& store = KeyValueStore::shared();
    if (change) {
        store.setBool(kChangeUserKey, true);
        store.flush();
    }
    hub().setIsShowNotes(false);
    return store.getBool(kChangeUserKey);
}

std::string ShareClass::getUID() const { return isUseOfficiaLogin() ? user_.passport + user_.channel : channelUserId_; }

void ShareClass::loginSDK() {
    if (isUseOfficiaLogin()) return loginResult();
    init();
}

void ShareClass::init() {
    channelUserId_.clear();
    getJNIVoidS(kActivity, "showWait", "请稍等");
    Host::current().channelLogin([](bool success, const std::string& userId) {
        if (!success) return getInstance()->loginFialdCallback();
        getInstance()->loginCallback(true, "", userId);
    });
}

void ShareClass::loginCallback(bool success, const std::string& /*text*/, const std::string& userId) {
    if (!success) return;
    setUID(userId);
    hub().dumpUID();
    channelLoggedIn_ = true;
    loginResult();
}

void ShareClass::loginFialdCallback() {
    getJNIV(kActivity, "closeWait");
    channelLoggedIn_ = false;
    hub().setIsFirstLogin(true);
    hub().reloadGame();
    showStartButton();
}

void ShareClass::loginResult() {
    if (hub().getIsFirstLogin()) showStartButton(false);
    if (isUseOfficiaLogin()) return loginServer();
    user_.password = deployment().channelPassword;
    user_.passport = getUID();
    VantrelLogin::getInstance()->Login({this, &ShareClass::callback_Login}, user_.passport, user_.password);
}

void ShareClass::callback_Login(const Json& reply) {
    if (reply.has("md5")) user_.md5 = reply["md5"].asString();
    const std::string passport = reply["passport"].asString();
    const bool refused = reply["hret"].asInt() != 0 || passport.starts_with("-1@");
    const bool garbled = reply.has("passport") && passport.find('@') == std::string::npos;
    if (!refused && !garbled) return loginServer();
    if (refused) loginFialdCallback();
    showsystemMessage("提示", "登陆失败，请稍后重试");
}

void ShareClass::loginServer() {
    accountSuffix_ = fmt::format("{}&passport={}&password={}&md5={}", otherUrl(), percentEncode(getUID()),
                                 percentEncode(user_.password), percentEncode(user_.md5));
    hub().getNetDataLoader()->loginServer();
}

void ShareClass::switchAccount() {
    commandChannel(ChannelKind::JF, "switchAccount");
    channelLoggedIn_ = false;
    ischangeUser(true);
    reloadGame();
}

void ShareClass::enterUserCenter() {
    if (isUseOfficiaLogin()) {
        // The official user centre is the login screen itself.
        ischangeUser(true);
        reloadGame();
    } else {
        Host::current().openChannelUserCenter();
    }
    logDebug("进入社区");
}
