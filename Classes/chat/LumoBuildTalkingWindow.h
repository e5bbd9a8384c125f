#pragma once

#include "chat/ChatRecords.h"
#include "economy/host/LumoBuilderInterface.h"

namespace engine {
class MenuItem;
}
class EditBox;
class TalkingWindow;
class UserNameTips;

class LumoBuildTalkingWindow;
struct LumoBuildTalkingWindowLoader : LumoBuildLoaderInterface<LumoBuildTalkingWindow> {};

/// The chat window, which slides up over the town. There is one for the whole game, so its rows, its channel and the
/// whisper target outlast closing it and changes of scene. The panel host opens it; it closes itself.
class LumoBuildTalkingWindow : public LumoBuilderInterface<LumoBuildTalkingWindow, LumoBuildTalkingWindowLoader>,
                               public SocketMsglistenler {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTalkingWindow";

    /// Null only if the layout cannot be read.
    static LumoBuildTalkingWindow* getInstance();

    /// What the layout's list areas are scaled by; needed before `initlayer`.
    float getAdaptationX() const { return adaptation_.x; }
    void setAdaptationX(float factor) { adaptation_.x = factor; }
    float getAdaptationY() const { return adaptation_.y; }
    void setAdaptationY(float factor) { adaptation_.y = factor; }
    /// Builds the contents, the first time.
    void initlayer();

    bool IsShow() const { return isShown_; }
    void ShowTalkingWindow();
    void HideTalkingWindow();
    /// The input box makes way while the social window lies over the chat.
    void AddEditBox();
    void RemoveEditBox();

    const std::string& getWhisperTargetMD5ID() const { return whisperTargetId_; }
    void setWhisperTargetMD5ID(std::string id) { whisperTargetId_ = std::move(id); }
    /// With its colon.
    const std::string& getWhisperTargetUserName() const { return whisperTargetName_; }
    void setWhisperTargetUserName(std::string name) { whisperTargetName_ = std::move(name); }
    void WhisperButtonCallback();
    void AddWhipserMessage();
    void RemoveUserNameTips();

    void sendMsgToUi(RecvChatContents received) override;

    void onEnter() override;
    void onExit() override;
    void cleanUp() override;
    bool touchBegan(const engine::Touch& touch) override;

private:
    Bindings bindings() override { return {selector("OnMenuChatClicked", &LumoBuildTalkingWindow::OnMenuChatClicked)}; }

    engine::Node* area(int tag) const;
    engine::MenuItem* channelButton(TalkingChannelID channel) const;
    void CreateTalkingWindow();
    void CreateTalkingExpression();
    void CreateBlackLayer();
    void InitButtonVector();
    void CreateEditBox();
    void CreateBlackLayerAnimation();
    void fadeBackdropTo(int opacity);
    void ColseCallback();
    void yieldToSocialWindow();

    void OnMenuChatClicked(engine::Node* sender);
    void WorldButtonCallback();
    void ClansButtonCallback();
    void UpdateChannelShow(TalkingChannelID channel);
    void setSelectedChannelTag(TalkingChannelID channel);
    void toggleFixScreen(engine::MenuItem* button);
    void showExpressions(bool shown);
    void ExpressionCallback(engine::Node* sender);
    void UserNameOnClick(engine::Object* record);

    void sendInput();
    void sendToWorld(const std::string& text);
    void sendToClan(const std::string& text);
    void showRefusal(const std::string& reason);
    void AddTalkingButtonTip();
    void AddWhisperTipsAnimation();

    engine::Vec2 adaptation_{1, 1};
    bool isShown_ = false, isCovered_ = false, isScreenFixed_ = false;
    TalkingChannelID channel_ = WorldChannel;
    /// Server time; 0 before the first.
    int lastWorldSend_ = 0;
    std::string whisperTargetId_, whisperTargetName_;

    engine::Ref<TalkingWindow> lists_;
    engine::Ref<engine::Node> backdrop_;
    engine::Ref<::EditBox> input_;
    engine::Ref<UserNameTips> senderPopup_;
};
