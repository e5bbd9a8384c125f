/*
 * Declares the category chooser, which keeps no state of its own: the layout's buttons call its
 * two handlers, and the sender's tag carries the choice.
 */
#pragma once

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildMainShop;
// Must be complete before the panel below names it in its base.
struct LumoBuildMainShopLoader : LumoBuildLoaderInterface<LumoBuildMainShop> {};

/// The shop's first screen: one button for each category, tagged with its ShopTab.
class LumoBuildMainShop : public LumoBuilderInterface<LumoBuildMainShop, LumoBuildMainShopLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildMainShop";

private:
    Bindings bindings() override {
        return {selector("OnMenuMainShopClicked", &LumoBuildMainShop::OnMenuMainShopClicked),
                selector("OnContrllorExitClicked", &LumoBuildMainShop::OnContrllorExitClicked)};
    }

    // The tag is cast to ShopTab unchecked, so it must equal one of its values.
    void OnMenuMainShopClicked(engine::Node* sender);
    void OnContrllorExitClicked();
};
