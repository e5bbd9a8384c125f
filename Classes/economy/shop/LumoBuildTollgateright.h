#pragma once

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildTollgateright;
struct LumoBuildTollgaterightLoader : LumoBuildLoaderInterface<LumoBuildTollgateright> {};

/// The right half of the fight-choice screen: the price of searching for an opponent, the player's trophies, and the
/// buttons that search and that close the screen. The map takes the price when the search begins.
class LumoBuildTollgateright : public LumoBuilderInterface<LumoBuildTollgateright, LumoBuildTollgaterightLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTollgateright";

    void setUp() { reset(); }
    void reset();

private:
    Bindings bindings() override { return {selector("OnMenuFindClicked", &LumoBuildTollgateright::OnMenuFindClicked)}; }

    void OnMenuFindClicked(engine::Node* sender);
};
