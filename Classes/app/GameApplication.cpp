/*
 * Prepares the screen and the shared hub, shows the splash scene, and handles trips to the
 * background and back. Leaving stores the time in the key-value store; the return compares it with
 * the clock to decide whether the game must be loaded again.
 */
#include "app/GameApplication.h"

#include "app/GameSceneTemp.h"
#include "app/ShareClass.h"
#include "audio/Sound.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "data/DataManager.h"
#include "economy/hero/HeroDateManager.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {

constexpr char kExitTimeKey[] = "exitTime";
/// After this long the server may have let others attack the town, so it is fetched again.
constexpr int kLongAbsenceSeconds = 180;
/// The screen for which sizes in the code are given.
constexpr Size kReferenceScreen{960, 640};

}  // namespace

GameApplication::~GameApplication() { Sound::shutDown(); }

bool GameApplication::onLaunch() {
    DataManager& data = hub();
    const bool smallScreen = ShareClass::getInstance()->channelKind() == ChannelKind::SmallScreen;
    if (smallScreen) data.setDevice_platform(kSmallScreenPlatform);
    Director::setDesignSize(smallScreen ? Size(480, 320) : Size(800, 480));

    // Both factors are ratios to the reference screen: a window of 800 by 480 gives 800 / 960 =
    // 0.83 and 480 / 640 = 0.75.
    data.setAndroidscaleX(windowSize().width / kReferenceScreen.width);
    data.setAndroidscaleY(windowSize().height / kReferenceScreen.height);
    logDebug("setAndroidscaleX = {:f}", data.getAndroidscaleX());
    logDebug("setAndroidscaleY = {:f}", data.getAndroidscaleY());

    Director::setFrameInterval(1.f / 60);
    // GameScene reads the place when it is built, and adds the town's selection listener for this
    // value.
    data.setGamePlace(GamePlace::Home);
    Director::showScene(GameSceneTemp::scene());
    return true;
}

void GameApplication::onBackground() {
    Director::pause();
    ShareClass::getInstance()->pause();
    KeyValueStore::shared().setInteger(kExitTimeKey, Clock::seconds());
    // Flushed at once, since the system may end a process in the background without another call.
    KeyValueStore::shared().flush();
}

void GameApplication::onForeground() {
    Director::resume();
    HeroDateManager::GetInstance()->setIsOpenHeroAltar(false);

    ShareClass& bridge = *ShareClass::getInstance();
    const int64_t absence = Clock::seconds() - KeyValueStore::shared().getInteger(kExitTimeKey);
    // An absence of exactly 180 seconds already reloads, one of 179 does not. While a load is
    // under way the flag is set, and no second one is started on top of it.
    if (absence >= kLongAbsenceSeconds && !bridge.getisLoadgame()) bridge.androidReloadGame();
}
