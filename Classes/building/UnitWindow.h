#pragma once

#include <string>
#include <vector>

#include "economy/research/UnitKind.h"
#include "scene/Layer.h"

namespace engine {
class Label;
class Sprite;
class SystemLabel;
}  // namespace engine

class TileMapSprite;

/// What the panels of the barracks, the spell factory and the laboratory have in common: a window named after the
/// selected building, with one icon for each kind of unit. An icon shrinks under the finger and is chosen when the
/// finger lifts without having left it.
class UnitWindow : public engine::Layer {
public:
    ~UnitWindow() override;

    /// Claims only a touch on a selectable icon.
    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch&) override { letGo(); }

protected:
    static constexpr float kPressedScale = 0.95f;
    static constexpr engine::Color kDimmed{125, 125, 125};

    struct Icon {
        UnitKind kind;
        engine::Sprite* picture = nullptr;
        engine::Label* price = nullptr;
        bool selectable = false;
    };

    /// Where the marks along the foot of an icon stand, in fractions of the icon.
    struct Foot {
        float currencyScale;
        engine::Vec2 price;
        float badgeX;
    };

    UnitWindow();

    /// Places are fractions of the window. False when no building is selected.
    bool buildWindow(float titleY, engine::Vec2 closeButton);
    /// Icons stand in rows of five.
    static engine::Vec2 gridPlace(engine::Vec2 first, engine::Vec2 step, int index);
    /// The result holds until the next icon is added.
    Icon& addIcon(UnitKind kind, const std::string& picture, engine::Vec2 at);
    static void addFoot(Icon& icon, engine::Label* price, const Foot& foot);
    /// Writes across an icon why it cannot be chosen.
    static engine::SystemLabel* addReason(const Icon& icon, const std::string& reason, float y);

    std::string buildingName() const;
    static void deselectBuilding();

    void letGo();

    virtual void press(int index);
    virtual void choose(int index) = 0;
    virtual void closedLayer() = 0;

    engine::Ref<TileMapSprite> building_;
    engine::Sprite* panel_ = nullptr;
    engine::SystemLabel* titleLabel_ = nullptr;
    std::vector<Icon> icons_;
    /// The icon pressed last, and whether the finger is still on it.
    int selectedIndex_ = 0;
    bool holding_ = false;
};
