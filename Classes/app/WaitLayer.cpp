/*
 * Puts one waiting layer at a time on the running scene and finds it again by its tag, so callers
 * keep no pointer to it. The layer dims the screen, claims touches and removes itself when its
 * time runs out.
 */
#include "app/WaitLayer.h"

#include <limits>

#include "Engine.h"
#include "app/ShareClass.h"
#include "dialog/LoadingLayer.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

constexpr int kTag = LoadingLayer::kTag;
constexpr int kTouchPriority = std::numeric_limits<int>::min() + 2;
constexpr float kTimeOutSeconds = 60;

}  // namespace

void WaitLayer::addWaitLayer(const std::string& text) {
    auto* layer = create<WaitLayer>();
    layer->label_->setText(text);
    // The old layer has to go before the new one is added: both carry kTag, and a later removal by
    // tag could not tell them apart.
    removeWaitLayer();
    if (Scene* scene = Director::runningScene()) scene->addChild(layer, kTag, kTag);
}

void WaitLayer::removeWaitLayer() {
    if (Scene* scene = Director::runningScene()) scene->removeChildByTag(kTag);
}

bool WaitLayer::init() {
    setColor(kGray);
    setOpacity(88);

    label_ = addAt(SystemLabel::create(kPleaseWait, 24), size().center() - Vec2(0, 64), -1);
    label_->setColor(kBlack);
    label_->setOutline(kWhite);
    fitSmallScreen(label_);

    Sprite* arrow = addAt(Sprite::create("load_arrow.png"), size().center(), -1);
    arrow->runAction(act::forever(act::rotateBy(1, 360)));
    fitSmallScreen(arrow);

    listenForTouches(kTouchPriority, Swallow::Yes);
    runAction(act::sequence({act::delay(kTimeOutSeconds), act::call({this, &WaitLayer::callback_remove})}));
    return true;
}

void WaitLayer::callback_remove() {
    // Leaving the parent may free the layer, so nothing after this line uses a member.
    removeFromParent();
    ShareClass::getInstance()->showsystemMessage("提示", "服务器繁忙，请稍后连接重试");
}
