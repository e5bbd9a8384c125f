#pragma once

#include <string>
#include <string_view>

#include "core/Callback.h"
#include "data/Singleton.h"
#include "json/Json.h"

namespace engine {
class Node;
struct HttpResponse;
}  // namespace engine

class LumoBuildGameLandOne;
class LumoBuildGameLandTwo;

/// The distribution channel. No channel type gives SmallScreen.
enum class ChannelKind {
    Other = 0,
    Portal91 = 9,
    UC,
    JF,
    Rulo,
    C360 = 14,
    SmallScreen,
    BR,
    G3MH,
    LT,
    CMCC,
    XiaoMi,
    MM,
    Carrier
};

/// How an HTTP exchange ended.
enum class GAME_ERROR { None, Other, Status500, Status403, Status502 };

struct struct_deviceInfo {
    std::string deviceId;
    std::string userAgent;
    std::string versionCode;
    std::string osVersion;
    std::string channelType;
    std::string imei;
    std::string osName;
    std::string resolution;
    std::string officialLogin;  ///< "strue" when players log in through the passport service
    std::string channelId;
    bool hasLogo = false;
    ChannelKind channelKind = ChannelKind::Other;
};

/// The saved account.
struct struct_userInfo {
    std::string passport;  ///< the account name without its suffix, or the channel's user id
    std::string password;
    std::string channel;  ///< the account name's suffix, from the at-sign on
    std::string md5;
};

/// The bridge to the app's Java side, and the keeper of what the game knows about the device, the servers and the
/// account. It leads from the server checks through the account login to the loader, and back again on a reload.
class ShareClass : public engine::Object, public Singleton<ShareClass> {
public:
    ShareClass();

    // --- The device and the Java side (ShareClass.cpp) ---

    const struct_deviceInfo& deviceInfo() const { return device_; }
    ChannelKind channelKind() const { return device_.channelKind; }
    bool isUseOfficiaLogin() const;
    void setChannelID(std::string channelId);
    /// The device part of the account suffix.
    std::string otherUrl() const;
    const std::string& getmacAddress() const { return macAddress_; }
    void setmacAddress(std::string text) { macAddress_ = std::move(text); }
    const std::string& getToken() const { return token_; }
    void setToken(std::string text) { token_ = std::move(text); }

    /// Static methods of a Java class. One that is missing does nothing, and reads as an empty text.
    static void getJNIV(const std::string& className, const std::string& method);
    static void getJNIVoidS(const std::string& className, const std::string& method, const std::string& text);
    static std::string getJNIstr(const std::string& className, const std::string& method);
    /// The commands that the Java side sends: "swichAccount", "closeMusic" and "openMusic".
    void runCommand(std::string_view command);

    /// Each of these belongs to one channel and does nothing on the others.
    void pause();
    void enterUserAdvice();
    void enterPortalCenter();
    void QRVNMoreGame();
    void QRVNSDKExit();
    void androidScreenShotShare();

    void openUrl(const std::string& address);
    void setAndroidMusic(bool on);
    /// An alert of the host's, outside the scene.
    void showsystemMessage(const std::string& title, const std::string& text);
    /// Widths in the system font, which stands for every font name.
    static int getFontWideth(std::string_view text, std::string_view fontName, int fontSize);
    static float calculateStringSize(char character, std::string_view fontName, float fontSize);
    void NoteTime();

    /// Services that this platform does not have.
    void PrintTime(std::string_view /*label*/) {}
    void sendPushNotification(float /*delay*/, const std::string& /*text*/) {}
    void facebookShare() {}
    void setInviteCode(const std::string& /*code*/) {}
    void hideKeybroad() {}

    // --- The server checks and network errors (ShareClassServer.cpp) ---

    /// Asks whether the game is open and this version may play; `onPassed` runs if both are so.
    void launch(engine::Callback<void()> onPassed, engine::Node* layer);
    void updateApp() { openUrl(updateAddress_); }
    const std::string& gameHost() const { return gameHost_; }
    /// The chat server.
    const std::string& getDailogIP() const { return dailogIP_; }
    int getDailogPort() const { return dailogPort_; }
    bool getIsOpenDailog() const { return isOpenDailog_; }

    static GAME_ERROR checkRequset(const engine::HttpResponse& response);
    /// The box whose OK reloads the game, on the running scene or else on the layer given to `launch`.
    void showNetErrorMessage(GAME_ERROR error, bool onCurrentScene);
    /// The body of a reply; a null node, with the network-error box, if the exchange failed or it is unreadable.
    engine::Json readReply(const engine::HttpResponse& response, bool onCurrentScene);

    // --- The account (ShareClassAccount.cpp) ---

    const struct_userInfo& userInfo() const { return user_; }
    void saveUserInfo(const engine::Json& passportReply, std::string password);
    /// Loads the saved account into `userInfo`.
    void getUserInfo();
    /// Whether the saved account may log in by itself.
    bool checkUserInfo();
    /// With true, records that the player wants another account. Returns what is recorded.
    bool ischangeUser(bool change);
    /// The name by which the game server knows the player.
    std::string getUID() const;
    void setUID(std::string channelUserId) { channelUserId_ = std::move(channelUserId); }
    /// What every GET to the game server ends in. It carries the password: never log it.
    const std::string& accountSuffix() const { return accountSuffix_; }
    /// Whether the channel's account service has logged a user in.
    bool isLogin() const { return channelLoggedIn_; }

    void loginSDK();
    void loginCallback(bool success, const std::string& text, const std::string& userId);
    void loginFialdCallback();
    void loginServer();
    void switchAccount();
    void enterUserCenter();

    // --- Back to the login (ShareClassReload.cpp) ---

    /// Does nothing while the tutorial or a replay is being played.
    void reloadGame();
    /// The same a second later, unless the scene changes first.
    void androidReloadGame();
    /// Carries out an account switch that the Java side has asked for, if there is one.
    void androidReloadGameUC();
    void ShowReLoginGameMsg(const std::string& text);
    void initdata();
    /// The Java side has asked for an account switch.
    bool getisReLoadGame() const { return isReLoadGame_; }
    void setisReLoadGame(bool value) { isReLoadGame_ = value; }
    bool getisReturnGame() const { return isReturnGame_; }
    void setisReturnGame(bool value) { isReturnGame_ = value; }
    /// True from the start, and from each load scene, until the game scene is up.
    bool getisLoadgame() const { return isLoadgame_; }
    void setisLoadgame(bool value) { isLoadgame_ = value; }

    // --- What the login screen shares. The nodes belong to their scene ---

    engine::Weak<engine::Node> startButton;
    engine::Weak<LumoBuildGameLandOne> loginPanel;
    engine::Weak<LumoBuildGameLandTwo> registrationPanel;
    void showStartButton(bool shown = true);

private:
    static constexpr char kActivity[] = "com/quillfen/Vantrel/GameMain/ChannelActivity";

    void commandChannel(ChannelKind channel, const std::string& command);

    void checkServerState();
    void callback_checkServerState(engine::HttpResponse& response);
    void checkVersion();
    void callback_checkVersion(engine::HttpResponse& response);

    /// Starts the login at the channel's account service.
    void init();
    void loginResult();
    void callback_Login(const engine::Json& reply);

    struct_deviceInfo device_;
    struct_userInfo user_;
    std::string accountSuffix_;
    std::string gameHost_;
    std::string updateAddress_;
    std::string channelUserId_;
    bool channelLoggedIn_ = false;
    int64_t noteTime_ = 0;
    engine::Weak<engine::Node> launchLayer_;
    engine::Callback<void()> onChecksPassed_;

    std::string macAddress_;
    std::string token_;

    std::string dailogIP_;
    int dailogPort_ = 0;
    bool isOpenDailog_ = false;

    bool isReLoadGame_ = false;
    bool isReturnGame_ = false;
    bool isLoadgame_ = true;
};
