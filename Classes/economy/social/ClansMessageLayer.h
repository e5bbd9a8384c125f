#pragma once

#include <string>

#include "economy/social/DragScroller.h"
#include "json/Json.h"
#include "scene/Layer.h"

class DonationPicker;

/// The clan board, which slides in from the left with the clan's news and its members' requests for troops, and lets
/// the player donate to them. Open it with the panel host's `addNotifyLayer`.
class ClansMessageLayer : public engine::Layer {
public:
    bool init();

    bool touchBegan(const engine::Touch&) override { return true; }
    void touchMoved(const engine::Touch& touch) override { scroller_.drag(list_, touch); }
    void touchEnded(const engine::Touch&) override { scroller_.release(list_); }

private:
    // --- The board and its feed ---

    engine::Node* addClanHeader();
    /// Fetches the feed.
    void updata();
    void CreateMessageLayer(const engine::Json& reply);
    void addRow(int index, const engine::Json& record);
    void addSendButton(engine::Node* row, const engine::Json& request);
    void OpenMoveLayer();
    void ClosedMoveLayer();

    // --- Donating ---

    DonationPicker* picker() const;
    /// The sender's tag is the row.
    void CreateArmyLayer(engine::Node* sender);
    void CloseArmyLayer();
    /// The sender's tag is the kind of troop.
    void SendArmy(engine::Node* sender);
    /// The donation counts even if the board has gone meanwhile, so `board` may be null.
    static void CallBackSendArmy(ClansMessageLayer* board, const std::string& memberId, const std::string& troop,
                                 const engine::Json& reply);
    void UpdataArmyLayer(const std::string& memberId, const engine::Json& request);

    /// A donation is under way; there is one at a time.
    static inline bool isSend = false;

    engine::Node* board_ = nullptr;
    /// Null without a clan.
    engine::Node* list_ = nullptr;
    DragScroller scroller_{8};
};
