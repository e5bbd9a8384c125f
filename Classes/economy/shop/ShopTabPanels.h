/*
 * Ties the callback names used by the panel layouts to C++ code through one template, which each
 * panel derives from while passing itself as an argument. A press on a build button reaches the
 * template's handler, which calls the panel's static choose with the button's tag and then closes
 * the shop. For most panels that build something, the tag is an index into one of the ware tables,
 * so the order of a table is part of its contract with the buttons.
 */
#pragma once

// Plain panels for the shop's six categories, whose buttons start a placement without looking at price or limit.
// No screen opens them at present: players get GameShopLayer.

#include <span>

#include "economy/host/LumoBuilderInterface.h"
#include "widgets/Menu.h"

namespace shopTabPanel {

// The pair that sendMsgBuild expects. The pointers refer to string literals and own nothing.
struct Ware {
    const char *type, *name;
};

// Position equals button tag: tag 2 offers the laboratory. Inserting an entry in the middle shifts
// the tags of those after it.
inline constexpr Ware kArmy[] = {
    {"military", "camp"}, {"military", "barracks"}, {"military", "laboratory"}, {"military", "special_house"}};
// The wall at tag 2 has a type of its own, and the mines sit at tags 4, 6 and 8 between the guns.
inline constexpr Ware kDefenses[] = {
    {"defense", "machine_gun"}, {"defense", "twomode_gun"},      {"wall", "wall"},      {"defense", "cannon"},
    {"defense", "mine_1"},      {"defense", "antiaircraft_gun"}, {"defense", "mine_2"}, {"defense", "fire_tower"},
    {"defense", "mine_3"},      {"defense", "x_tower"}};
// The builder at tag 4 is of type "worker", unlike the four before it.
inline constexpr Ware kResources[] = {{"resources", "oil_field"},
                                      {"resources", "oil_refinery"},
                                      {"resources", "iron_ore"},
                                      {"resources", "iron_plant"},
                                      {"worker", "builder"}};

/// Offers the ware with that tag on the map, if there is one.
void build(std::span<const Ware> wares, int tag);
void sendRifleman();
void backToChooser();
void closeShop();

}  // namespace shopTabPanel

/// `Panel::choose(tag)` says what a build button does before the shop closes.
template <class Panel, class Loader, bool BindsMenus = true>
class ShopTabPanel : public LumoBuilderInterface<Panel, Loader> {
    // The base class depends on the template's parameters, so its members are reached through
    // `this->`; without that the compiler would not look for them there.
    LayoutPanel::Bindings bindings() override {
        LayoutPanel::Bindings table = {
            this->selector("OnMenuBuildClicked", &OnMenuBuildClicked),
            this->selector("OnMenuInfoClicked", [] { engine::logDebug("OnMenuInfoClicked...."); }),
            this->selector("OnContrllorReturnClicked", &shopTabPanel::backToChooser),
            this->selector("OnContrllorExitClicked", &shopTabPanel::closeShop)};
        // Decided at compile time. A panel that passes false gets the callbacks alone, and the two
        // menu names are not bound.
        if constexpr (BindsMenus) {
            table.push_back(this->member("MenuBuild", buildMenu_));
            table.push_back(this->member("MenuInfo", infoMenu_));
        }
        return table;
    }

    static void OnMenuBuildClicked(engine::Node* sender) {
        Panel::choose(sender->tag());
        // Runs even if the tag matched no ware, so a press on a build button closes the shop in
        // any case.
        shopTabPanel::closeShop();
    }

    // Filled through the bindings; they stay empty in a panel that passes false for BindsMenus.
    engine::Ref<engine::Menu> buildMenu_, infoMenu_;
};

// Declared ahead because the loader names the panel as a template argument, and the panel in turn
// names the loader. The other panels below follow the same pattern.
struct LumoBuildShopArmy;
struct LumoBuildShopArmyLoader : LumoBuildLoaderInterface<LumoBuildShopArmy> {};

struct LumoBuildShopArmy : ShopTabPanel<LumoBuildShopArmy, LumoBuildShopArmyLoader> {
    static constexpr char kLayoutClass[] = "LumoBuildShopArmy";
    static void choose(int tag) { shopTabPanel::build(shopTabPanel::kArmy, tag); }
};

struct LumoBuildShopDecorations;
struct LumoBuildShopDecorationsLoader : LumoBuildLoaderInterface<LumoBuildShopDecorations> {};

struct LumoBuildShopDecorations : ShopTabPanel<LumoBuildShopDecorations, LumoBuildShopDecorationsLoader> {
    static constexpr char kLayoutClass[] = "LumoBuildShopDecorations";
    static void choose(int tag) { LumoBuildShopArmy::choose(tag); }
};

struct LumoBuildShopDefenses;
struct LumoBuildShopDefensesLoader : LumoBuildLoaderInterface<LumoBuildShopDefenses> {};

struct LumoBuildShopDefenses : ShopTabPanel<LumoBuildShopDefenses, LumoBuildShopDefensesLoader> {
    static constexpr char kLayoutClass[] = "LumoBuildShopDefenses";
    static void choose(int tag) { shopTabPanel::build(shopTabPanel::kDefenses, tag); }
};

struct LumoBuildShopResources;
struct LumoBuildShopResourcesLoader : LumoBuildLoaderInterface<LumoBuildShopResources> {};

// The one panel here that passes false, so its two menus are not looked up by name.
struct LumoBuildShopResources : ShopTabPanel<LumoBuildShopResources, LumoBuildShopResourcesLoader, false> {
    static constexpr char kLayoutClass[] = "LumoBuildShopResources";
    static void choose(int tag) { shopTabPanel::build(shopTabPanel::kResources, tag); }
};

struct LumoBuildShopShield;
struct LumoBuildShopShieldLoader : LumoBuildLoaderInterface<LumoBuildShopShield> {};

struct LumoBuildShopShield : ShopTabPanel<LumoBuildShopShield, LumoBuildShopShieldLoader> {
    static constexpr char kLayoutClass[] = "LumoBuildShopShield";
    // Nothing is offered, so a press merely closes the shop.
    static void choose(int) {}
};

struct LumoBuildShopTreasure;
struct LumoBuildShopTreasureLoader : LumoBuildLoaderInterface<LumoBuildShopTreasure> {};

struct LumoBuildShopTreasure : ShopTabPanel<LumoBuildShopTreasure, LumoBuildShopTreasureLoader> {
    static constexpr char kLayoutClass[] = "LumoBuildShopTreasure";
    static void choose(int) { shopTabPanel::sendRifleman(); }
};
