#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "widgets/Menu.h"

class LumoBuildGameFriend;
struct LumoBuildGameFriendLoader : LumoBuildLoaderInterface<LumoBuildGameFriend> {};

/// The HUD on a friend's base: who the friend is, what the player himself owns, and the way home.
class LumoBuildGameFriend : public LumoBuilderInterface<LumoBuildGameFriend, LumoBuildGameFriendLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildGameFriend";

    void setUp() { initlayer(); }
    /// Writes the figures once; they stay as they are for the whole visit.
    void initlayer();

private:
    Bindings bindings() override {
        return {selector("OnMenueEndClicked", &LumoBuildGameFriend::OnMenueEndClicked), member("pMenueEnd", menuEnd_)};
    }

    void OnMenueEndClicked();

    engine::Ref<engine::Menu> menuEnd_;
};
