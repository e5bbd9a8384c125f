#pragma once

#include <string>
#include <vector>

#include "scene/Layer.h"

struct struct_playerInfo;

/// The column of buttons that opens beside a listed player, centred on its position. Which buttons it has depends on
/// the list and on both players' clans and roles. Open it with the panel host's `addchildLayer`.
class childrenLayer : public engine::Layer {
public:
    /// The buttons' tags, in the order of GameConstants::SocialButtonPictures.
    enum Action { kVisit, kShowClan, kInvite, kPromote = 4, kExpel, kDemote, kAddFriend, kDeleteFriend };

    childrenLayer(const std::string& title, int index);

    static std::vector<Action> actionsFor(const std::string& title, const struct_playerInfo& player);

    /// Stays inside the window, whatever is asked.
    void setPosition(engine::Vec2 position) override;

private:
    void callbackButton(engine::Node* sender);

    std::string playerId_;
    engine::Size extent_;
};
