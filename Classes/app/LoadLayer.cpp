/*
 * Runs the loading screen from the first connection to the switch into the game scene. On the
 * first login it shows a cover with a progress bar and a start button; on later loads it shows a
 * picture and logs in at once. Progress arrives as notifications, and once it is high enough both
 * ways end in the same finishing step, which either hands over to a pending reload or opens the
 * game.
 */
#include "app/LoadLayer.h"

#include "Engine.h"
#include "app/AccountPanel.h"
#include "app/GameScene.h"
#include "app/ShareClass.h"
#include "app/WaitLayer.h"
#include "core/Random.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "data/MSGObject.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "render/Texture.h"

using namespace engine;

namespace {

// Progress is a fraction, and from this value on the load counts as complete; the rest of the
// scale is not waited for.
constexpr float kEnoughToPlay = 0.7f;
// The random index is drawn below this count, so TipTexts must hold at least 27 entries.
constexpr int kTipsShown = 27;
constexpr int kLoadingLineZ = 100, kTextZ = 1000;

bool isLowResolution() { return hub().getDevice_platform() == kLowResolutionPlatform; }

}  // namespace

bool LoadLayer::init() {
    ShareClass& bridge = *ShareClass::getInstance();
    // Stays set until the game scene has been opened; meanwhile a return from a long absence
    // starts no reload.
    bridge.setisLoadgame(true);
    bridge.loginPanel = nullptr;
    bridge.registrationPanel = nullptr;

    hub().releaseMemerry();
    hub().stopAllMusic();
    hub().cleanLumoBuildLayer();

    // Registered before the cover or the picture is shown, because those start the connection or
    // the login, whose reports need a listener.
    hub().registerNotification({this, &LoadLayer::callbackProgress}, "login_progress");
    hub().registerNotification({this, &LoadLayer::callbackRegist_touch}, AccountPanel::kButtonPressed);
    hub().registerNotification({this, &LoadLayer::callbackLogin}, AccountPanel::kLoginSubmitted);
    hub().registerNotification({this, &LoadLayer::callbackRigest}, AccountPanel::kRegistrationSubmitted);

    hub().getIsFirstLogin() ? showCover() : showLoadingPicture();
    showTipAndVersion();
    hub().loadAndMusic("coming");
    return true;
}

void LoadLayer::onExit() {
    hub().removeTB_UI(this);
    Layer::onExit();
}

void LoadLayer::showCover() {
    ShareClass& bridge = *ShareClass::getInstance();
    hub().createTB_UI(this);

    if (isSmallScreen()) {
        addPicture(this, "loading_cover.png", 0.5f, 0.5f);
    } else if (bridge.channelKind() == ChannelKind::Carrier) {
        addPicture(this, "loading_cover_800x480_tb.png", 0.5f, 0.5f);
    } else if (isLowResolution()) {
        addPicture(this, "loading_cover_480320.jpg", 0.5f, 0.5f)->setScale(2);
    } else {
        addPicture(this, "loading_cover_800x480.png", 0.5f, 0.5f);
    }

    barBackground_ = Sprite::create("loadingb.png");
    bar_ = ProgressBar::create("loading.png");
    status_ = getLable("正在连接服务器", 24);
    status_->setOutline(kTextRim);
    // The bar, its background and the status line share one place with the start button. They stay
    // hidden until the first progress report.
    for (Node* node : std::initializer_list<Node*>{barBackground_, bar_, status_}) {
        place(this, node, 0.5f, 0.2f)->setVisible(false);
        fitSmallScreen(node);
    }

    bridge.launch(&LoadLayer::checkVersionCallback, this);
    auto* start = ImageItem::create("login_0.png", "login_1.png", {this, &LoadLayer::callback_login});
    bridge.startButton = addChild(Menu::create({start}, size().at(0.5f, 0.2f)));
    bridge.showStartButton(false);
}

void LoadLayer::showLoadingPicture() {
    const char* line = "Common/loading_line_1.png";
    if (isLowResolution()) {
        line = "Common/loading_line480320.png";
    } else if (isSmallScreen()) {
        line = "Common/loading_line.png";
    } else {
        const bool wide = hub().getDevice_platform() == kWidePhonePlatform;
        addPicture(this, wide ? "load_ip5.png" : hub().isTablet() ? "load_ipad.png" : "load.png", 0.5f, 0.5f);
    }
    // Set only on this way, as the bar is set only by showCover; the methods that use either one
    // test it for null first.
    loadingLine_ = addPicture(this, line, 0.5f, 0.5f, kLoadingLineZ);
    if (isLowResolution()) loadingLine_->setScale(2);

    ShareClass::getInstance()->loginServer();
}

void LoadLayer::showTipAndVersion() {
    const char* text = GameConstants::TipTexts[Random::below(kTipsShown)];
    const bool small = isSmallScreen();
    SystemLabel* tip = small ? create_auto(text, getlableSize(22) * 0.8f, {width(), 0.2f * height()}, Align::Center)
                             : create_auto(text, getlableSize(22), {0.6f * width(), 0.1f * height()});
    place(this, tip, 0.5f, small ? 0.06f : 0.08f, kTextZ)->setOutline(kTextRim);

    SystemLabel* version = getLable("Version" + ShareClass::getInstance()->deviceInfo().versionCode, small ? 16 : 20);
    // Anchored at its lower right corner, so a longer version text grows to the left and stays on
    // the screen.
    version->setAnchor({1, 0});
    place(this, version, 0.99f, 0.01f, kTextZ)->setOutline(kTextRim);
}

void LoadLayer::callbackProgress(Object* payload) {
    // One JSON node carries both parts of the report: its name is the status text and its number
    // the progress.
    const Json report = MSGObject::nodeOf(payload);
    const float progress = report.asFloat();
    if (progress >= kEnoughToPlay) WaitLayer::removeWaitLayer();
    // On the first login the bar finishes its run before the game opens. Later loads have no bar,
    // and the finishing step is called directly below.
    if (hub().getIsFirstLogin()) return showProgress(report.name(), progress);

    if (!isSmallScreen() && !isLowResolution()) animateLoadingPicture();
    if (progress >= kEnoughToPlay) callbackLoginfinish();
}

void LoadLayer::showProgress(const std::string& status, float progress) {
    if (!bar_) return;
    status_->setText(status);
    for (Node* node : std::initializer_list<Node*>{barBackground_, bar_, status_}) node->setVisible(true);

    // A report of 0.5 moves the bar to 50. One of 0.7 or more fills it to 100 within 0.2 seconds,
    // and only then does the sequence call the finishing step.
    if (progress < kEnoughToPlay) {
        bar_->runAction(act::progressTo(0.2f, 100 * progress));
    } else {
        bar_->runAction(
            act::sequence({act::progressTo(0.2f, 100), act::call({this, &LoadLayer::callbackLoginfinish})}));
    }
}

void LoadLayer::animateLoadingPicture() {
    if (!loadingLine_) return;
    std::vector<SpriteFrame*> frames;
    for (int i = 1; i <= 4; ++i) {
        Texture* picture = Texture::load(fmt::format("Common/loading_line_{}.png", i));
        frames.push_back(SpriteFrame::fromTexture(picture, {0, 0, 314, 243}));
    }
    // Every report on this way comes through here, so the running loop is stopped first; otherwise
    // several would change the sprite's frame at once. One round of four frames takes 0.4 seconds.
    loadingLine_->stopAllActions();
    loadingLine_->runAction(act::forever(act::animate(frames, 0.1f)));
}

void LoadLayer::callbackLoginfinish() {
    ShareClass& bridge = *ShareClass::getInstance();
    // A pending reload takes over before anything is changed here, so the first-login flag, the
    // notifications and the scene stay as they are.
    if (bridge.getisReLoadGame()) return bridge.androidReloadGameUC();

    hub().setIsFirstLogin(false);
    bridge.PrintTime("网络加载消耗时间");
    bridge.NoteTime();
    hub().releaseMemerry();
    // Must come before GameScene::scene(), or it would also remove what the new scene registers
    // while it is being built.
    hub().removeAllNotification();
    hub().changeScene(GameScene::scene());
    // The button belongs to the scene just replaced, so the shared bridge must not keep pointing
    // to it.
    bridge.startButton = nullptr;
    bridge.setisLoadgame(false);
}
