#pragma once

#include "economy/social/DragScroller.h"
#include "json/Json.h"
#include "scene/Layer.h"

/// A simpler clan board, which shows what a request has received but cannot donate. No screen opens it.
class showNotifyLayer : public engine::Layer {
public:
    showNotifyLayer();

    static int callbackArmyOut(int value) { return value; }

    bool touchBegan(const engine::Touch&) override { return true; }
    void touchMoved(const engine::Touch& touch) override { scroller_.drag(list_, touch); }
    void touchEnded(const engine::Touch& touch) override;

private:
    void getInfo();
    void addScrollLayer(const engine::Json& reply);
    void addRow(int index, const engine::Json& record);
    /// The sender's tag is the record's index.
    void callOpenArmy(engine::Node* sender);
    void closedArmy() { removeChild(troopPopup_); }
    void callBackClosed();

    engine::Node* board_;
    /// Null until the feed has come.
    engine::Node* list_ = nullptr;
    engine::Weak<engine::Node> troopPopup_;
    DragScroller scroller_{4};
};
