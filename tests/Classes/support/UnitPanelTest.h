#pragma once

#include "Classes/support/TownTest.h"
#include "building/SelectedBuilding.h"
#include "economy/host/LumoBuildLayer.h"
#include "scene/Label.h"

/// For the production and research panels, in the towns "training" and "spell-making".
class UnitPanelTest : public TownTest {
protected:
    static constexpr Tile kBarracks{27, 21}, kFactory{16, 21}, kLaboratory{21, 27};

    /// Opens a building's panel as its action menu does.
    TileMapSprite* open(Tile corner, void (LumoBuildLayer::*addPanel)()) {
        tileMapSprite = objectAt(corner);
        (panelHost().*addPanel)();
        game().wait(0.3);
        return objectAt(corner);
    }

    static engine::Vec2 pointOf(const std::string& picture) {
        return Screen().matching(Screen::Kind::Picture, picture).at(0).box.center();
    }
    static void finger(engine::TouchDispatcher::Phase phase, engine::Vec2 point) {
        const engine::TouchDispatcher::Finger fingers[] = {{0, point}};
        engine::TouchDispatcher::dispatch(phase, fingers);
    }

    static bool isOpen(int tag) { return panelHost().popup(tag) != nullptr; }
    /// The label with exactly that text, shown or not; null when no open panel has one.
    static engine::Label* labelOf(const std::string& text, engine::Node* node = panelHost().getPopupContainer()) {
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->text() == text) return label;
        for (engine::Node* child : node->children())
            if (engine::Label* found = labelOf(text, child)) return found;
        return nullptr;
    }
};
