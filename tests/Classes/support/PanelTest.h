#pragma once

#include <string>
#include <vector>

#include "Classes/support/HubTest.h"
#include "Engine.h"
#include "economy/host/LumoBuildLayer.h"
#include "input/TouchDispatcher.h"

/// A HubTest whose scene has a panel host and no map, with a finger to press things. It fails on whatever the package
/// lacks.
class PanelTest : public HubTest {
protected:
    using Phase = engine::TouchDispatcher::Phase;

    PanelTest();
    ~PanelTest() override;

    static engine::Scene& scene() { return *engine::Director::runningScene(); }
    static engine::Node& popups() { return *panelHost().getPopupContainer(); }

    static engine::Vec2 middleOf(const engine::Node* node) { return node->windowBox().center(); }
    static void touch(Phase phase, engine::Vec2 point);
    static void tap(engine::Vec2 point);
    static void tap(const engine::Node* node);
    /// Taps the sprite that shows that frame or file.
    static void tapPicture(const std::string& picture);

    /// The texts of the shown labels in and below a node, in the order of the tree.
    static std::vector<std::string> textsOf(const engine::Node* node = &scene());
    static std::string textOf(const engine::Node* label);
};
