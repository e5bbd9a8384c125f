/*
 * Builds a closed world around the data hub for each test and takes it down again. The constructor
 * clears the singletons, then installs the recording host, a standing clock and the scripted
 * server before it shows an empty scene. Tests then call `connect` to log in or `place` to add
 * objects, and use `settle` or `runSeconds` to let replies and time take effect.
 */
#include "Classes/support/HubTest.h"

#include "app/Deployment.h"
#include "app/ShareClass.h"
#include "core/Clock.h"
#include "core/Notifications.h"
#include "dialog/CMyMessageBox.h"
#include "net/Http.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "sprite/TileMapSprite.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {

std::string textsIn(const Node* node) {
    const auto* label = dynamic_cast<const Label*>(node);
    std::string texts = label ? label->text() + "\n" : "";
    for (const Node* child : node->children()) texts += textsIn(child);
    return texts;
}

}  // namespace

void RecordingHost::showAlert(const std::string& title, const std::string& text) {
    alerts.push_back(title + ": " + text);
}

bool RecordingHost::call(const std::string&, const std::string& method) {
    calls.push_back(method);
    return true;
}

bool RecordingHost::callWithText(const std::string& className, const std::string& method, const std::string& text) {
    return call(className, method + " " + text);
}

std::optional<std::string> RecordingHost::askText(const std::string&, const std::string& method) {
    // The lookup by `contains` comes first because operator[] would add an empty answer for an
    // unknown method.
    return answers.contains(method) ? std::optional(answers[method]) : std::nullopt;
}

HubTest::HubTest() {
    destroySingletons();
    Host::install(&host);
    // kNow is widened before the multiplication, as the product, 1.8e15, does not fit into an int.
    Clock::replace([] { return int64_t{kNow} * 1000000; });
    KeyValueStore::shared().open("");
    KeyValueStore::secrets().open("");
    deployment() = {};
    deployment().statusServer = deployment().passportServer = server.address();
    // The reply names the scripted server as the host, so that later requests to that host reach
    // it too.
    server.script("/login_status/", {{R"({"return_code":0,"host_ip":")" + server.address() + "\"}"}});
    Director::showScene(make<Scene>());
    Director::step(0);
}

HubTest::~HubTest() {
    Director::end();
    destroySingletons();
    // Lets requests still under way finish while the host, the clock and the server exist; the
    // members are destroyed only after this body.
    settle();
    Notifications::removeAll();
    Clock::replace({});
    Host::install(nullptr);
}

Json HubTest::json(std::string_view text) {
    const std::optional<Json> parsed = Json::parse(text);
    // Text that does not parse fails the test but does not stop it; the caller goes on with an
    // empty Json.
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(Json());
}

void HubTest::settle() {
    constexpr int kLongestChain = 10;
    // A reply handled in a frame may send the next request, so one round is not enough. Ten rounds
    // bound the wait, and the frames have no length, so no time passes.
    for (int reply = 0; reply < kLongestChain; ++reply) {
        Http::waitUntilIdle();
        Director::step(0);
    }
}

void HubTest::runSeconds(float seconds) {
    constexpr float kFrame = 0.125f;
    // Time is rounded up to whole frames: 1 second takes 8 and 0.3 seconds take 3. An eighth is
    // exact in binary, so the subtraction adds no error.
    for (; seconds > 0; seconds -= kFrame) Director::step(kFrame);
}

std::string HubTest::boxText() {
    const Node* box = Director::runningScene()->child(CMyMessageBox::kTag);
    return box ? textsIn(box) : "";
}

void HubTest::connect() {
    ShareClass* bridge = ShareClass::getInstance();
    // The account is saved before the launch, so that it is there when the login begins.
    bridge->saveUserInfo(json(R"({"passport":"ann@home","md5":"m5"})"), "secret");
    bridge->launch({}, nullptr);
    settle();
    hub().dumpUID();
    server.takeRequests();
}

TileMapSprite* HubTest::place(SpriteList& list, const char* type, const char* name, int level, Tile tile) {
    const bool isTroop = std::string_view(type) == "soldiers";
    SpriteModel* model = SpriteModel::createWithBuilderMsg(Json::object({{"type", type}, {"name", name}}), {});
    model->setProperty("lv", level);
    // Level 0 stands for a building still under construction.
    model->setProperty("state", level > 0 ? "normal" : "building");
    // Troops do not follow that rule: this overwrites the state at any level.
    if (isTroop) model->setProperty("state", "stand_ld");
    model->builder_setXYWithMN(tile);
    model->builder_saveXY();
    auto* sprite = TileMapSprite::create(isTroop ? TileMapSprite::kArmyClips : TileMapSprite::kBuildingClips);
    sprite->setSpriteModel(model);
    Director::runningScene()->addChild(sprite);
    list.push_back(sprite);
    return sprite;
}
