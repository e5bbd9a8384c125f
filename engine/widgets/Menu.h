#pragma once

#include "scene/Layer.h"
#include "widgets/MenuItem.h"

namespace engine {

/// A layer of buttons. It listens at kMenuPriority and swallows, but claims a touch only while it is enabled and shown
/// and a visible, enabled item lies under the finger. The item acts on release.
class Menu : public Layer {
public:
    /// A menu at the given position, from which its items are placed.
    static Menu* create(const std::vector<MenuItem*>& items = {}, Vec2 position = {});

    /// At the window's centre until it is moved.
    Menu();

    /// Leaves the items' own flags and the touch switch alone.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// From now on only touches that begin in this window rectangle count.
    void limitTouchesTo(const Rect& window);

    /// Both centre the items on the menu's position, the first on top or on the left.
    void alignVertically(float gap = 5);
    void alignHorizontally(float gap = 5);

    /// These two reach all children.
    void setColor(Color color) override;
    void setOpacity(int opacity) override;

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

protected:
    void onTouchesLost() override;
    /// The first visible, enabled item under the touch.
    MenuItem* itemAt(const Touch& touch) const;

    bool tracking_ = false;
    Weak<MenuItem> selectedItem_;

private:
    void select(MenuItem* item);

    bool enabled_ = true, limited_ = false;
    Rect touchArea_;
};

}  // namespace engine
