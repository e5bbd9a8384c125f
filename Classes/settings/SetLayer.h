#pragma once

#include "scene/Layer.h"

namespace engine {
class Sprite;
}

/// One long text of the server's in a window that scrolls: the announcement, the help or the about text.
class SetLayer : public engine::Layer {
public:
    enum Mode { kAnnouncement = -1, kHelp, kAbout };

    explicit SetLayer(int mode);

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;

private:
    void addTitle(int mode);
    void addText(int mode);
    void callbackClosed();
    void callbackReturn();

    engine::Sprite* frame_ = nullptr;
    engine::Node* textLayer_ = nullptr;
    float scrollLimit_ = 0;
    float fling_ = 0;
    bool dragging_ = false;
};
