#pragma once

#include "chat/ChatRecords.h"
#include "scene/Sprite.h"
#include "widgets/Menu.h"

namespace engine {
class Json;
}

/// The menu of what can be done with the sender of a chat message. It hangs from its upper left corner.
class UserNameTips : public engine::Sprite {
public:
    enum TipsType { WhisperTips, VisitTips, AddFriendTips, VisitClansTips, InviteClansTips };

    bool init(MessageInfo* record);

    void setEnabled(bool enabled) { menu_->setEnabled(enabled); }

private:
    void AddTips(TipsType type);

    void WhisperCallback();
    void VisitCallback();
    void AddFriendCallback();
    void VisitClansCallback();
    void InviteClansCallback();
    void requestServerData_AddFirendCallback(const engine::Json& reply);
    void requestServerData_inviteJoinClanCallback(const engine::Json& reply);

    engine::Ref<MessageInfo> record_;
    engine::Ref<engine::Menu> menu_;
    /// From the top.
    float nextEntryOffset_ = 10;
};
