#include "app/ShareClass.h"

#include "app/Deployment.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "core/Log.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "scene/Label.h"

using namespace engine;

namespace {

/// How the Java side says yes.
constexpr char kJavaTrue[] = "strue";

ChannelKind kindOfChannel(std::string_view channelType) {
    using enum ChannelKind;
    constexpr std::pair<std::string_view, ChannelKind> kChannels[] = {
        {"91", Portal91}, {"UC", UC}, {"JF", JF},     {"rulo", Rulo},     {"mipa", Rulo}, {"C360", C360},   {"BR", BR},
        {"3GMH", G3MH},   {"LT", LT}, {"CMCC", CMCC}, {"XiaoMi", XiaoMi}, {"MM", MM},     {"QRVN", Carrier}};
    for (const auto& [type, kind] : kChannels) {
        if (type == channelType) return kind;
    }
    return Other;
}

template <class Call>
auto traced(Call call) {
    logDebug("jni:检查函数");
    auto result = call(Host::current());
    logDebug("jni:{}", result ? "此函数存在" : "此函数不存在");
    return result;
}

}  // namespace

ShareClass::ShareClass() {
    macAddress_ = device_.deviceId = device_.imei = getJNIstr(kActivity, "getDeviceID");
    device_.versionCode = getJNIstr(kActivity, "getVersionCode");
    device_.channelType = getJNIstr(kActivity, "getChannelType");
    device_.osName = "android";
    device_.officialLogin = getJNIstr(kActivity, "getisOfficialLogin");
    setChannelID(getJNIstr(kActivity, "getChannelID"));
    device_.hasLogo = getJNIstr(kActivity, "getisHasLogo") == kJavaTrue;
    device_.channelKind = kindOfChannel(device_.channelType);
    initdata();
}

bool ShareClass::isUseOfficiaLogin() const { return device_.officialLogin == kJavaTrue; }

void ShareClass::setChannelID(std::string channelId) {
    device_.channelId = std::move(channelId);
    logDebug("_ChannelID ＝ {}", device_.channelId);
    accountSuffix_ = otherUrl();
}

std::string ShareClass::otherUrl() const {
    return fmt::format("&platform={}&SystemName=android&MacAddress={}&feature={}&VersionKey={}",
                       percentEncode(device_.channelType), percentEncode(macAddress_), percentEncode(device_.channelId),
                       percentEncode(device_.versionCode));
}

void ShareClass::getJNIV(const std::string& className, const std::string& method) {
    traced([&](Host& host) { return host.call(className, method); });
}

void ShareClass::getJNIVoidS(const std::string& className, const std::string& method, const std::string& text) {
    traced([&](Host& host) { return host.callWithText(className, method, text); });
}

std::string ShareClass::getJNIstr(const std::string& className, const std::string& method) {
    return traced([&](Host& host) { return host.askText(className, method); }).value_or("");
}

void ShareClass::runCommand(std::string_view command) {
    if (command == "swichAccount") {
        isReLoadGame_ = isReturnGame_ = true;
    } else if (command == "closeMusic" || command == "openMusic") {
        const bool on = command == "openMusic";
        hub().setMusic_off_on(on);
        hub().setEffect_off_on(on);
    }
}

void ShareClass::commandChannel(ChannelKind channel, const std::string& command) {
    if (channelKind() == channel) getJNIVoidS(kActivity, "RunCustomeMethod", command);
}

void ShareClass::pause() { commandChannel(ChannelKind::Portal91, "pause"); }

void ShareClass::enterUserAdvice() { commandChannel(ChannelKind::Portal91, "enterUserAdvice"); }

void ShareClass::enterPortalCenter() { commandChannel(ChannelKind::Portal91, deployment().portalCentreCommand); }

void ShareClass::QRVNMoreGame() { commandChannel(ChannelKind::Carrier, "MoreGame"); }

void ShareClass::QRVNSDKExit() { commandChannel(ChannelKind::Carrier, "SDKExit"); }

void ShareClass::androidScreenShotShare() { commandChannel(ChannelKind::C360, "Share360"); }

void ShareClass::openUrl(const std::string& address) { getJNIVoidS(kActivity, "OpenURL", address); }

void ShareClass::setAndroidMusic(bool on) { getJNIV(kActivity, on ? "setMusicTrue" : "setMusicFalse"); }

void ShareClass::showsystemMessage(const std::string& title, const std::string& text) {
    Host::current().showAlert(title, text);
}

// The engine draws the system font itself, so only its own measure agrees with what appears on the screen.
int ShareClass::getFontWideth(std::string_view text, std::string_view /*fontName*/, int fontSize) {
    return static_cast<int>(SystemLabel::create(std::string(text), fontSize)->width() + 0.5f);
}

float ShareClass::calculateStringSize(char character, std::string_view fontName, float fontSize) {
    return getFontWideth({&character, 1}, fontName, static_cast<int>(fontSize));
}

void ShareClass::NoteTime() { noteTime_ = Clock::seconds(); }

void ShareClass::showStartButton(bool shown) {
    if (startButton) startButton->setVisible(shown);
}
