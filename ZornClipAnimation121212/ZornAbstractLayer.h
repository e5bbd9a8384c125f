#pragma once

#include "scene/Layer.h"

namespace zorn {

/// The base of a scene's root layer. If it has a touch blocker, that goes half a second after the scene has entered.
class ZornAbstractLayer : public engine::Layer {
public:
    void onEnterFinished() override;
    void resumeTouchCallFunc();

    /// Placeholders for a menu item or an action that must call something.
    void emptyMenuHandler(engine::Node*) {}
    void emptyCallFuncND(engine::Node*) {}

protected:
    /// An optional child.
    engine::Weak<engine::Node> m_touchBlocker;
};

}  // namespace zorn
