#pragma once

#include "economy/host/LumoBuilderInterface.h"

enum class ShopTab;

class GameShopLayer;
struct GameShopLayerLoader : LumoBuildLoaderInterface<GameShopLayer> {};

/// The shop's window on one category: its title, its items and what the player has to spend.
class GameShopLayer : public LumoBuilderInterface<GameShopLayer, GameShopLayerLoader> {
public:
    static constexpr char kLayoutClass[] = "GameShopLayer";

    void setUp(ShopTab tab) { setShopLayer(tab); }
    void setShopLayer(ShopTab tab);

private:
    Bindings bindings() override {
        return {selector("OnContrllorExitClicked", &GameShopLayer::OnContrllorExitClicked),
                selector("OnContrllorReturnClicked", &GameShopLayer::OnContrllorReturnClicked)};
    }

    void OnContrllorExitClicked();
    void OnContrllorReturnClicked();
};
