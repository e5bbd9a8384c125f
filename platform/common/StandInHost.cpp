/*
 * Answers the game's calls to its host on a desktop. The constructor opens the stores and installs
 * the host, launch starts a program, and the background calls and the destructor then act on that
 * program. Messages and waiting boxes go on the director's overlay. Requests arrive as method
 * names, and the class names that come with them are ignored.
 */
#include "common/StandInHost.h"

#include <map>
#include <random>

#include "common/SystemBox.h"
#include "core/Log.h"
#include "core/MainThread.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {

/// Made up once for each data folder, so that it says nothing about the machine.
std::string deviceId() {
    constexpr char kKey[] = "host.deviceId";
    KeyValueStore& store = KeyValueStore::shared();
    if (!store.has(kKey)) {
        std::random_device chance;
        store.setString(kKey, fmt::format("{:08x}{:08x}", chance(), chance()));
    }
    return store.getString(kKey);
}

const char* javaFlag(bool flag) { return flag ? "strue" : "sfalse"; }

}  // namespace

StandInHost::StandInHost(const std::string& dataFolder, ChannelSettings channel) : channel_(std::move(channel)) {
    // The stores open before the host can be asked anything, since askText reads the device id
    // from them.
    KeyValueStore::openAll(dataFolder);
    Host::install(this);
}

StandInHost::~StandInHost() {
    // The program shuts down while the host is still installed and before the flush, so that it
    // can still call the host and what it stores at the end is written.
    if (program_) program_->shutDown();
    Director::overlay().removeAllChildren();
    KeyValueStore::flushAll();
    Host::install(nullptr);
}

void StandInHost::launch(const Program& program) {
    program_ = program;
    program.launch(static_cast<int>(Director::frameSize().width), static_cast<int>(Director::frameSize().height));
}

void StandInHost::enterBackground() {
    // Before a launch this returns without touching the flag; later the exchange sets it and lets
    // just the first of repeated calls through.
    if (!program_ || std::exchange(inBackground_, true)) return;
    program_->toBackground();
    // Flushed after the program has been told, to include what it saves on leaving.
    KeyValueStore::flushAll();
}

void StandInHost::enterForeground() {
    // The flag is set only once a program exists, so the program needs no test here.
    if (std::exchange(inBackground_, false)) program_->toForeground();
}

void StandInHost::showAlert(const std::string& title, const std::string& text) {
    // A fault that recurs every frame must not bury the game in boxes. The log has them all.
    constexpr int kMostBoxes = 4;
    // Only assertion boxes are held back, but every child of the overlay counts towards the four,
    // a waiting box too.
    if (title == kAssertionTitle && Director::overlay().childCount() >= kMostBoxes) return;
    Director::overlay().addChild(SystemBox::alert(title, text));
}

bool StandInHost::call(const std::string&, const std::string& method) {
    if (method != "closeWait") return false;
    closeWait();
    return true;
}

bool StandInHost::callWithText(const std::string&, const std::string& method, const std::string& text) {
    if (method == "showWait") {
        // A new waiting box replaces the one before it.
        closeWait();
        waitBox_ = Director::overlay().addChild(SystemBox::waiting(text));
    } else if (method == "OpenURL") {
        openLink(text);
    } else if (method == "RunCustomeMethod") {
        // Once set, the wish to exit stays, whatever other texts follow.
        wantsToExit_ |= text == "SDKExit";
    } else {
        return false;
    }
    return true;
}

std::optional<std::string> StandInHost::askText(const std::string&, const std::string& method) {
    // The whole table is built for each question, so the first one of any kind creates the device
    // id.
    const std::map<std::string, std::string> answers = {{"getDeviceID", deviceId()},
                                                        {"getVersionCode", channel_.versionCode},
                                                        {"getChannelType", channel_.type},
                                                        {"getChannelID", channel_.id},
                                                        {"getisOfficialLogin", javaFlag(channel_.user.empty())},
                                                        {"getisHasLogo", javaFlag(channel_.hasLogo)}};
    const auto found = answers.find(method);
    return found == answers.end() ? std::nullopt : std::optional(found->second);
}

void StandInHost::channelLogin(LoginHandler handler) {
    // The handler runs from the main thread's queue, not inside this call. Box and user are copied
    // now, so the task does not touch the host and removes the box that was up when the login was
    // asked for. An empty user reports failure.
    postToMainThread([box = waitBox_, user = channel_.user, handler = std::move(handler)] {
        if (box) box->removeFromParent();
        handler(!user.empty(), user);
    });
}

void StandInHost::openChannelUserCenter() {
    showAlert("用户中心", fmt::format("{}：{}", channel_.type, channel_.user));
}

void StandInHost::closeWait() {
    if (waitBox_) waitBox_->removeFromParent();
}
