#include "app/LoadScene.h"

#include "Engine.h"
#include "app/LoadLayer.h"
#include "app/ShareClass.h"

using namespace engine;

namespace {
bool isFirstEnter = true;
}

Scene* LoadScene::scene() {
    auto* scene = make<Scene>();
    scene->addChild(create<LoadScene>());
    return scene;
}

bool LoadScene::init() {
    if (ShareClass::getInstance()->channelKind() == ChannelKind::Carrier && std::exchange(isFirstEnter, false)) {
        addAt(SystemLabel::create("Loading...", 50), size().center());
        scheduleOnce(&LoadScene::LoadGame, 0.1f);
    } else {
        LoadGame();
    }
    return true;
}

void LoadScene::LoadGame() { addChild(create<LoadLayer>()); }
