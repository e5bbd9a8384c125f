#pragma once

#include <vector>

#include "building/BuildMenuAction.h"
#include "scene/Layer.h"

namespace engine {
class Json;
class Sprite;
}  // namespace engine

/// The action menu: a row of buttons that rises along the bottom edge for the selected object, `tileMapSprite`.
/// The selection listener, its parent, decides when the row is built, rebuilt or closed. A press runs its action and
/// closes the row, but leaves `tileMapSprite` set for the panel that it may have opened.
class BuildHandleLayer : public engine::Layer {
public:
    static BuildHandleLayer* create() { return engine::make<BuildHandleLayer>(); }

    /// A row has been built and has not yet gone, though it may be on its way out.
    bool isMenuShown() const { return menuShown_; }
    /// The producer that the collect buttons collect from.
    void setMenuObject(TileMapSprite* object);

    void creatMenu();
    /// Both send the row out; the first then builds a new one.
    void resetMenu();
    void closeMenu();
    void removeMenu();
    void callBackMenu(BuildMenuAction action);

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch&) override { releaseButton(); }

private:
    struct Button {
        engine::Sprite* sprite;
        BuildMenuAction action;

        bool isUnder(const engine::Touch& touch) const;
    };

    void addButton(BuildMenuAction action);
    void bringRowIn();
    void sendRowOut(engine::Callback<void()> then);
    void dropButtons();
    void releaseButton();

    void perform(BuildMenuAction action, TileMapSprite& object);
    void askForClanTroops();
    void callbackArmy(const engine::Json& reply);

    engine::Weak<TileMapSprite> menuObject_;
    std::vector<Button> buttons_;
    engine::Weak<engine::Node> requestCountdown_;
    /// The button under the finger, until the finger leaves it.
    const Button* pressed_ = nullptr;
    bool menuShown_ = false;
    /// The buttons of a row on its way out belong to an object that is no longer the selected one.
    bool leaving_ = false;
};
