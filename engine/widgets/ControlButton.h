#pragma once

#include <array>
#include <string>

#include "scene/Node.h"

namespace engine {

class SpriteFrame;
class NineSlice;

/// A button that needs no menu: a nine-slice background for each state, stretched to the button's size and anchored at
/// its centre. It listens at priority 0 while it is shown, and acts when the finger lifts inside it.
class ControlButton : public Node {
public:
    enum class State { Normal, Pressed, Disabled };

    /// With the picture's own size until setSize.
    explicit ControlButton(const std::string& normalPicture);
    ~ControlButton() override;

    void setBackground(State state, const std::string& picture);
    void setHandler(Callback<void(Node* sender)> handler) { handler_ = std::move(handler); }
    /// Whether it grows a little while pressed; on at first.
    void setZoomOnTouch(bool zoom) { zoomOnTouch_ = zoom; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    void setSize(Size size) override;
    void setColor(Color color) override;
    void setOpacity(int opacity) override;

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch&) override { setPressed(false); }

protected:
    void onTouchesLost() override { setPressed(false); }

private:
    void setPressed(bool pressed);
    void updateLook();

    std::array<Ref<SpriteFrame>, 3> pictures_;
    Ref<NineSlice> background_;
    Callback<void(Node*)> handler_;
    bool enabled_ = true, pressed_ = false, zoomOnTouch_ = true;
};

}  // namespace engine
