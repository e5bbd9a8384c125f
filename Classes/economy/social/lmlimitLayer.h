#pragma once

#include <array>
#include <string>

#include "scene/Layer.h"

namespace engine {
class Menu;
}

/// The framed window of every social screen. Its title decides whether it has a heading or tabs; the content is a
/// panel of its own, cut off at the frame. Open it with the panel host's `addlimitLayer`.
class lmlimitLayer : public engine::Layer {
public:
    static constexpr int kContent = 100;

    /// Tab i shows the list of the i-th name. `flag` is the one with which a new clan starts.
    lmlimitLayer(std::string title, std::string second, std::string third, int flag);

    /// The window's inside, by which the lists place their rows.
    static engine::Rect listFrame();

    /// Builds the content of that name afresh and leaves the tabs as they are.
    void upDataNode(const std::string& name);
    /// For a prompt that opens over the window.
    void SetTouchOpen(bool on);

private:
    enum TabKind { kCreateClan, kJoinClan, kSearchClan, kTopClans, kTopPlayers, kBattles, kInbox };

    void addFrame();
    /// Adds what the title calls for, and gives the name of the first content.
    std::string addHeadingOrTabs(const std::string& title);
    void addHeading(const std::string& text, float height);
    void addTabs(std::initializer_list<TabKind> kinds);
    engine::Node* makeContent(const std::string& name) const;

    void callbackButton(engine::Node* sender);
    void callbackColse();

    std::array<std::string, 3> names_;
    int flag_;
    engine::Rect clipRect_;
    engine::Node* frame_ = nullptr;
    engine::Menu* closeMenu_ = nullptr;
    engine::Menu* tabMenu_ = nullptr;
    int currentTab_ = 0;
};

/// Null while it is closed.
lmlimitLayer* socialWindow();

/// For an inbox row that has acted on its message: fetches the inbox again, if the social window is open.
void refreshInbox();

/// Has an inbox row's buttons follow the window's `SetTouchOpen`, for as long as the row lives.
void observeInboxTouch(engine::Node* row, engine::Menu* buttons);
