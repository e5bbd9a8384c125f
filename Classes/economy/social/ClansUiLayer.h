#pragma once

#include <string>
#include <vector>

#include "economy/social/DragScroller.h"
#include "json/Json.h"
#include "scene/Layer.h"

namespace engine {
class Menu;
}
struct SocialList;

/// A scrolling list of the social window. It fetches its entries if the hub does not hold them, then builds every row
/// at once, each with a button beside it. SocialLists.cpp says what differs from list to list.
class ClansUiLayer : public engine::Layer {
public:
    /// Only drags and buttons inside `visible` count; cutting the rows off is left to the window.
    ClansUiLayer(const engine::Rect& visible, std::string name);

    /// Takes away a search panel's list.
    static void removeFrom(engine::Node* panel);
    /// Shows the list behind a search panel's controls, in place of the last one.
    static void showBehind(engine::Node* panel, const std::string& name);

    /// An invitation to join the game, for a share button that no page has.
    static std::string shareMenu();

    bool touchBegan(const engine::Touch&) override { return true; }
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;

private:
    enum ClanButton { kLeave, kEdit, kJoin };

    /// False when there is nothing to wait for.
    bool requestEntries();
    void getServiceTopPlayer(const engine::Json& reply);
    void getServiceTopClans(const engine::Json& reply);
    void getServiceJoinClans(const engine::Json& reply);
    void getServiceClansInfo(const engine::Json& reply);
    void getServiceBattlelog(const engine::Json& reply);
    void getServiceInBox(const engine::Json& reply);

    int entryCount() const;
    void addDateLayer();
    void addHeader(const engine::Rect& frame);
    void addRow(int index, const engine::Rect& frame);
    void enableVisibleButtons();

    void OnMenuSetClicked(engine::Node* sender);
    void showPlayerActions(const engine::Node* button);
    void OnMenuClanSet(ClanButton button);

    const std::string name_;
    const SocialList* const list_;
    DragScroller scroller_{12};
    engine::Menu* const buttons_;
    /// By row. A heartbeat may replace the friend list while it is shown.
    std::vector<std::string> playerIds_;
};
