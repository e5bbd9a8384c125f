/*
 * Shows the splash picture, lets the channel's logo appear over it if there is one, and then moves
 * on to the load scene. The splash sprite runs the whole timed sequence.
 */
#include "app/GameSceneTemp.h"

#include "Engine.h"
#include "app/LoadScene.h"
#include "app/ShareClass.h"
#include "data/DataManager.h"

using namespace engine;

Scene* GameSceneTemp::scene() {
    auto* scene = make<Scene>();
    scene->addChild(create<GameSceneTemp>());
    return scene;
}

bool GameSceneTemp::init() {
    const Size window = windowSize();
    Sprite* splash = addAt(Sprite::create("flash_quorvi.png"), window.center());
    // The axes are scaled separately, so the picture fills the window whatever its proportions.
    if (splash->frame()) splash->setScale(window.width / splash->width(), window.height / splash->height());

    const struct_deviceInfo& device = ShareClass::getInstance()->deviceInfo();
    Action* wait = act::delay(device.channelKind == ChannelKind::Portal91 ? 3 : 2);
    if (device.hasLogo) {
        Sprite* logo = addAt(Sprite::create("flash.png"), window.center(), 1);
        logo->setScale(splash->scaleX(), splash->scaleY());
        logo->setVisible(false);
        // With a logo this replaces the plain wait of 2 or 3 seconds: 1.5 seconds without it, then
        // 1.5 with it.
        wait =
            act::sequence({act::delay(1.5f), act::call({logo, [logo] { logo->setVisible(true); }}), act::delay(1.5f)});
    }
    splash->runAction(act::sequence({wait, act::call({this, &GameSceneTemp::call_replace})}));
    return true;
}

void GameSceneTemp::call_replace() {
    // Cleared before the load scene is built, so that registrations made during its construction
    // survive.
    hub().removeAllNotification();
    hub().changeScene(LoadScene::scene());
}
