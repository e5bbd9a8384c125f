#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "json/Json.h"

class TextField;

class LumoBuildSearchFriend;
struct LumoBuildSearchFriendLoader : LumoBuildLoaderInterface<LumoBuildSearchFriend> {};

/// The social window's friends page: the player's own number and a search for another's, above the friends, the player
/// found or some recommended players.
class LumoBuildSearchFriend : public LumoBuilderInterface<LumoBuildSearchFriend, LumoBuildSearchFriendLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildSearchFriend";

    void setUp();

private:
    Bindings bindings() override {
        return {selector("OnMenuFriendClicked", &LumoBuildSearchFriend::OnMenuFriendClicked)};
    }

    void OnMenuFriendClicked(engine::Node* sender);
    void requestRecommendations();
    void SearchFriend(const engine::Json& reply);
    void RecommendFriend(const engine::Json& reply);

    TextField* field_ = nullptr;
};
