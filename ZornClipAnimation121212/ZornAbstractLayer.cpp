/*
 * Runs a delay followed by a call as an action on the layer itself; resumeTouchCallFunc does
 * nothing if there is no blocker by then.
 */
#include "ZornAbstractLayer.h"

#include "actions/Actions.h"

using namespace engine;

namespace zorn {

void ZornAbstractLayer::onEnterFinished() {
    constexpr float kBlockedSeconds = 0.5f;
    Layer::onEnterFinished();
    runAction(act::sequence({act::delay(kBlockedSeconds), act::call({this, &ZornAbstractLayer::resumeTouchCallFunc})}));
}

void ZornAbstractLayer::resumeTouchCallFunc() {
    if (m_touchBlocker) m_touchBlocker->removeFromParent();
}

}  // namespace zorn
