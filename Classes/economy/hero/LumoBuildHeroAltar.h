#pragma once

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildHeroAltar;
struct LumoBuildHeroAltarLoader : LumoBuildLoaderInterface<LumoBuildHeroAltar> {};

/// The full-screen panel of the hero altar: the player's resources and a strip with a card for each hero. The upgrade
/// panel and the recycle prompt open as its children. While it is open, roster reports leave the cards' indexes alone.
class LumoBuildHeroAltar : public LumoBuilderInterface<LumoBuildHeroAltar, LumoBuildHeroAltarLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildShopLayer";

    void setUp();
    void onExit() override;

    /// Switches the close button.
    void SetTouch(bool enabled);
    void ReCreateHeroListTableView();

private:
    Bindings bindings() override { return {selector("OnMenuClicked", &LumoBuildHeroAltar::OnMenuClicked)}; }

    void showTitle();
    void RefreshResourceLable();
    void OnMenuClicked(engine::Node* sender);
};
