#pragma once

#include "chat/ChatRecords.h"
#include "widgets/Menu.h"

/// One row of a chat list: the channel's tag, the sender's name as a button and the message; or a tip in red.
/// Its first line stands on its origin and the others hang below.
class TalkingMessage : public engine::Node {
public:
    /// Posted with the MessageInfo when another player's name is touched.
    static constexpr char kNameTouched[] = "UserNameONClick";

    static TalkingMessage* createTalkingContent(engine::Size list, MessageInfo* record);
    static TalkingMessage* createSystemChannelContent(engine::Size list, MessageInfo* record);
    static TalkingMessage* createErrorTips(engine::Size list, const std::string& text);
    static TalkingMessage* createWorldChannelCDPrompt(engine::Size list, int seconds);
    /// Names the chat window's whisper target.
    static TalkingMessage* createWhisperChannelTipsContent(engine::Size list);

    explicit TalkingMessage(TalkingChannelID channel = WorldChannel, MessageInfo* record = nullptr)
        : channel_(channel), messageInfo_(record) {}

    bool IsSelf() const;
    /// It has no name to touch.
    bool IsPrompt() const { return !userNameMenu_; }
    void setUserNameTouchEnable(bool enabled);

    void visit(engine::Renderer& renderer) override;
    void draw(engine::Renderer& renderer) override;

private:
    void initTalkingContent(engine::Size list);
    void initSystemChannelContent(engine::Size list);
    void initErrorTips(engine::Size list, const std::string& text);
    void initWorldChannelCDPrompt(engine::Size list, int seconds);
    void initWhisperChannelTipsContent(engine::Size list);

    void addChannelName();
    void addUserName();
    void addTalkingContent();
    void UserNameCallback();

    /// The tips: one red line.
    void addNoTalkingPrompt(const std::string& text);
    void addWorldChannelCDPrompt(int seconds);
    void CreateWhisperTips(const std::string& name);

    TalkingChannelID channel_;
    engine::Ref<MessageInfo> messageInfo_;
    engine::Ref<engine::Menu> userNameMenu_;
    float channelNameWidth_ = 0, userNameWidth_ = 0;
    /// Of the size the list gives the row only the width counts: it limits the lines.
    engine::Size rowSize_;
};
