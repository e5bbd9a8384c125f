#pragma once

#include "economy/host/LumoBuilderInterface.h"

/// The shop's first screen: one button for each category, tagged with its ShopTab.
class LumoBuildMainShop : public LumoBuilderInterface<LumoBuildMainShop> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildMainShop";

private:
    Bindings bindings() override {
        return {selector("OnMenuMainShopClicked", &LumoBuildMainShop::OnMenuMainShopClicked),
                selector("OnContrllorExitClicked", &LumoBuildMainShop::OnContrllorExitClicked)};
    }

    void OnMenuMainShopClicked(engine::Node* sender);
    void OnContrllorExitClicked();
};
