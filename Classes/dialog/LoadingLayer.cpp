/*
 * Puts a turning arrow over the running scene and removes it again by its tag.
 */
#include "dialog/LoadingLayer.h"

#include "Engine.h"

using namespace engine;

namespace {
constexpr int kAboveEverything = 999999999;
}

void LoadingLayer::addLoadLayer() {
    Scene* scene = Director::runningScene();
    // Calls are not counted: a second one adds nothing, and a single removal ends the display.
    if (scene && !scene->child(kTag)) scene->addChild(make<LoadingLayer>(), kAboveEverything, kTag);
}

void LoadingLayer::removeLoadLayer() {
    if (Scene* scene = Director::runningScene()) scene->removeChildByTag(kTag);
}

LoadingLayer::LoadingLayer() {
    // One full turn each second, without end.
    addAt(Sprite::create("load_arrow.png"), windowSize().center(), -1)->runAction(act::forever(act::rotateBy(1, 360)));
}
