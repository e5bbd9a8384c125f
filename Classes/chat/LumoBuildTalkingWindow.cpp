/*
 * Runs the chat window: it shows and hides the window, switches channels, sends what is typed and
 * passes what arrives to the lists. One kept window is reused, and initlayer() has to build its
 * parts before the other methods use the lists or the backdrop. Outgoing text goes from the input
 * box through sendInput() to the socket client; incoming messages reach sendMsgToUi(), for which
 * ShowTalkingWindow() registers the window as listener. channel_ decides where typed text and
 * errors go, and isShown_ whether a whisper has to be announced outside.
 */
#include "chat/LumoBuildTalkingWindow.h"

#include "Engine.h"
#include "chat/EditBox.h"
#include "chat/SocketHelper.h"
#include "chat/TalkingExpression.h"
#include "chat/TalkingWindow.h"
#include "chat/UserNameTips.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

constexpr int kContainer = 0, kMenu = 0, kTitle = 2;
// These values and those of Button are the tags by which nodes of the layout are looked up, so
// their order matters. Counting goes on from kChannelTag, which makes kInputPlace 3.
enum Area { kFrame = 0, kChannelTag = 2, kInputPlace, kListArea, kSystemStrip, kExpressionArea };
enum Button { kWorld, kClan, kSend, kSystemLine, kClose, kFixScreen, kExpressions, kWhisper };

/// By TalkingChannelID.
constexpr struct {
    // SystemChannel has no entry, so it must not be passed to channelButton() or
    // setSelectedChannelTag().
    Button button;
    const char* tagPicture;
} kChannels[] = {
    {kWorld, "Chatsprite_Worldx.png"},
    {kClan, "Chatsprite_Clanx.png"},
    {kWhisper, "Chatsprite_Privatex.png"},
};

constexpr int kWorldCoolDown = 30;
constexpr int kBackdropOpacity = 100;

// The Ref keeps the window alive while it is off the scene, so its lists and chosen channel are
// still there when it is shown again.
struct KeptWindow : Singleton<KeptWindow> {
    Ref<LumoBuildTalkingWindow> window =
        LumoBuildTalkingWindow::runThisNode("lmbResources/Ui_TalkingWindow480800.lmbi");
};

SocketHelper& client() { return *SocketHelper::getInstance(); }

}  // namespace

// --- Building, showing and hiding ---

LumoBuildTalkingWindow* LumoBuildTalkingWindow::getInstance() { return KeptWindow::getInstance()->window; }

Node* LumoBuildTalkingWindow::area(int tag) const { return find({kContainer, tag}); }

MenuItem* LumoBuildTalkingWindow::channelButton(TalkingChannelID channel) const {
    return area(kListArea)->find<MenuItem>({kMenu, kChannels[channel].button});
}

void LumoBuildTalkingWindow::initlayer() {
    SpriteFrame::loadSheet(GameConstants::ChatSheet);
    // The first call sets lists_, so later calls only load the sheet and nothing is built twice.
    if (lists_) return;
    listenForTouches(kMenuPriority, Swallow::No);
    schedule(&LumoBuildTalkingWindow::yieldToSocialWindow);
    CreateTalkingWindow();
    CreateTalkingExpression();
    CreateBlackLayer();
    InitButtonVector();
}

void LumoBuildTalkingWindow::CreateTalkingWindow() {
    if (Node* title = area(kFrame)->child(kTitle); isSmallScreen())
        title->setY(title->position().y + 2 / adaptation_.x);

    // Both are scaled before their bounding boxes are taken, since the lists are laid out from
    // those boxes.
    Node *strip = area(kSystemStrip), *main = area(kListArea);
    strip->setScale(adaptation_.x, adaptation_.y);
    main->setScale(adaptation_.x, adaptation_.y);
    lists_ = child(kContainer)->addChild(create<TalkingWindow>(strip->boundingBox(), main->boundingBox()));
}

void LumoBuildTalkingWindow::CreateTalkingExpression() {
    Node* holder = area(kExpressionArea);
    holder->setAnchor({0, 0});
    holder->setZOrder(99);
    holder->addChild(
        create<TalkingExpression>(holder, MenuItem::Handler(this, &LumoBuildTalkingWindow::ExpressionCallback)));
}

// Twice as high as the window, so that it covers the town all through the slide.
void LumoBuildTalkingWindow::CreateBlackLayer() {
    backdrop_ = addChild(make<ColorLayer>(kClear, Size(windowSize().width, 2 * windowSize().height)), -1);
}

void LumoBuildTalkingWindow::InitButtonVector() {
    for (const auto channel : {WorldChannel, ClansChannel, WhisperChannel}) {
        // The inverse cancels the Android scale: 0.8 for a scale of 1.25.
        if (!isSmallScreen())
            channelButton(channel)->setScale(1 / hub().getAndroidscaleX(), 1 / hub().getAndroidscaleY());
    }
    MenuItem* world = channelButton(WorldChannel);
    world->setSelected(true);
    world->setY(world->position().y - 0.15f);
}

void LumoBuildTalkingWindow::ShowTalkingWindow() {
    isShown_ = true;
    client().setListener(this);
    CreateEditBox();
    CreateBlackLayerAnimation();
}

void LumoBuildTalkingWindow::HideTalkingWindow() {
    // Cleared before the slide starts, so that a whisper arriving meanwhile is already announced.
    // The input box and the panel go only in ColseCallback(), after the half second.
    isShown_ = false;
    stopAllActions();
    runAction(act::sequence(
        {act::sineOut(act::moveTo(0.5f, {0, -height()})), act::call({this, &LumoBuildTalkingWindow::ColseCallback})}));
    fadeBackdropTo(0);
}

void LumoBuildTalkingWindow::CreateBlackLayerAnimation() { fadeBackdropTo(kBackdropOpacity); }

void LumoBuildTalkingWindow::fadeBackdropTo(int opacity) {
    // Otherwise a fade still under way would pull the opacity towards its own target.
    backdrop_->stopAllActions();
    backdrop_->runAction(act::fadeTo(0.4f, opacity));
}

void LumoBuildTalkingWindow::ColseCallback() {
    RemoveEditBox();
    panelHost().removeTalkingLayer();
}

void LumoBuildTalkingWindow::AddEditBox() { CreateEditBox(); }

void LumoBuildTalkingWindow::CreateEditBox() {
    // Any earlier box is removed first, so there is one at most, and it starts without the old
    // text.
    RemoveEditBox();
    // Only the vertical values are divided: with an adaptation of 1.25, a y of 100 becomes 80 and
    // a height of 50 becomes 40.
    const Node* place = area(kInputPlace);
    input_ = addChild(create<::EditBox>(Vec2(place->position().x, place->position().y / adaptation_.y),
                                        Size(place->width(), place->height() / adaptation_.y)));
}

void LumoBuildTalkingWindow::RemoveEditBox() {
    if (input_) input_->removeFromParent();
    input_ = nullptr;
}

// The social window lets touches through, and has several ways of closing.
void LumoBuildTalkingWindow::yieldToSocialWindow() {
    const bool covered = parent()->child(LumoBuildLayer::kSocialWindow) != nullptr;
    // Goes on only when the state has changed. Without this the expression panel would be hidden
    // again on each run and could not stay open.
    if (std::exchange(isCovered_, covered) == covered) return;
    area(kListArea)->child<Menu>(kMenu)->setEnabled(!covered);
    area(kExpressionArea)->setVisible(false);
    lists_->SetAllChannelTouchEnable(!covered);
    if (senderPopup_) senderPopup_->setEnabled(!covered);
    if (!covered && isShown_ && !input_) CreateEditBox();
}

void LumoBuildTalkingWindow::onEnter() {
    LayoutPanel::onEnter();
    Notifications::observe(TalkingMessage::kNameTouched, {this, &LumoBuildTalkingWindow::UserNameOnClick});
}

void LumoBuildTalkingWindow::onExit() {
    // Undoes the registration made in onEnter(), so the kept window hears of no touched names
    // while it is off the scene.
    Notifications::remove(this, TalkingMessage::kNameTouched);
    isShown_ = false;
    LayoutPanel::onExit();
}

// The window will be back, so a list on its way to the newest row and the whisper button's blinking only pause.
void LumoBuildTalkingWindow::cleanUp() { stopAllActions(); }

// --- Buttons ---

void LumoBuildTalkingWindow::OnMenuChatClicked(Node* sender) {
    switch (sender->tag()) {
        case kWorld: return WorldButtonCallback();
        case kClan: return ClansButtonCallback();
        case kWhisper: return WhisperButtonCallback();
        case kSend: return sendInput();
        // Made up on the spot, without the server. By the markup of ChatText.h, #22 is emoticon 22
        // - 10 = 12.
        case kSystemLine: return sendMsgToUi({.channel = wireChannel(SystemChannel), .content = "#22"});
        case kClose: return HideTalkingWindow();
        case kFixScreen: return toggleFixScreen(static_cast<MenuItem*>(sender));
        case kExpressions: return showExpressions(!area(kExpressionArea)->isVisible());
    }
}

void LumoBuildTalkingWindow::WorldButtonCallback() { UpdateChannelShow(WorldChannel); }

void LumoBuildTalkingWindow::ClansButtonCallback() { UpdateChannelShow(ClansChannel); }

void LumoBuildTalkingWindow::WhisperButtonCallback() {
    channelButton(WhisperChannel)->stopAllActions();
    // The blinking may have stopped half faded, so full opacity is put back.
    channelButton(WhisperChannel)->setOpacity(255);
    UpdateChannelShow(WhisperChannel);
}

void LumoBuildTalkingWindow::UpdateChannelShow(TalkingChannelID channel) {
    // The old button is deselected before the new one is selected, so pressing the current
    // channel's button leaves it selected.
    channelButton(std::exchange(channel_, channel))->setSelected(false);
    channelButton(channel)->setSelected(true);
    lists_->setAllCahnnelHide();
    lists_->setChannelShow(channel);
    setSelectedChannelTag(channel);
}

void LumoBuildTalkingWindow::setSelectedChannelTag(TalkingChannelID channel) {
    static_cast<Sprite*>(area(kChannelTag))->setPicture(kChannels[channel].tagPicture);
}

void LumoBuildTalkingWindow::toggleFixScreen(MenuItem* button) {
    isScreenFixed_ = !isScreenFixed_;
    button->setSelected(isScreenFixed_);
    lists_->setFixScreen(isScreenFixed_);
}

void LumoBuildTalkingWindow::showExpressions(bool shown) {
    area(kExpressionArea)->setVisible(shown);
    // The lists take no touches while the expression panel is open.
    lists_->SetAllChannelTouchEnable(!shown);
}

void LumoBuildTalkingWindow::ExpressionCallback(Node* sender) {
    showExpressions(false);
    // Picking the button tagged 12 appends #12 to what is already typed.
    if (input_) input_->setString(fmt::format("{}#{}", input_->getString(), sender->tag()));
}

// --- The sender popup ---

void LumoBuildTalkingWindow::UserNameOnClick(Object* record) {
    // A popup for another sender is replaced, so there is one at most.
    RemoveUserNameTips();
    senderPopup_ = addAt(create<UserNameTips>(static_cast<MessageInfo*>(record)), windowSize().at(0.6f, 0.5f));
    senderPopup_->runAction(act::moveTo(0.5f, windowSize().center()));
}

void LumoBuildTalkingWindow::RemoveUserNameTips() {
    if (senderPopup_) senderPopup_->removeFromParent();
    senderPopup_ = nullptr;
}

bool LumoBuildTalkingWindow::touchBegan(const Touch&) {
    RemoveUserNameTips();
    // Not claimed, so the touch that closes the popup can still reach other listeners.
    return false;
}

void LumoBuildTalkingWindow::AddWhipserMessage() {
    if (!whisperTargetName_.empty()) lists_->SendWhisperTipsMessage();
}

// --- Sending and receiving ---

// Nothing is shown here: a message appears when the server sends it back.
void LumoBuildTalkingWindow::sendInput() {
    if (!input_ || input_->getString().empty()) return;
    const std::string text = input_->getString();
    // The text is copied first because getString() gives a reference to the box's own. The box is
    // emptied even if the message is then refused.
    input_->setString("");

    if (!client().isConnected()) return lists_->SendErrorTips("发送失败，建议重新打开聊天窗口", channel_);
    if (channel_ == WorldChannel) return sendToWorld(text);
    if (channel_ == ClansChannel) return sendToClan(text);
    client().sendMsgData(wireChannel(WhisperChannel), text, whisperTargetId_);
}

void LumoBuildTalkingWindow::sendToWorld(const std::string& text) {
    const int now = hub().getServerTime(), elapsed = now - lastWorldSend_;
    // Zero means that nothing has been sent yet. After a send at 100, a try at 112 is refused with
    // 18 left and does not restart the wait.
    if (lastWorldSend_ != 0 && elapsed < kWorldCoolDown)
        return lists_->SendWorldChannelCDPrompt(kWorldCoolDown - elapsed);
    lastWorldSend_ = now;
    client().sendMsgData(wireChannel(WorldChannel), text);
}

void LumoBuildTalkingWindow::sendToClan(const std::string& text) {
    const std::string& clanId = hub().getClanId();
    // An empty id and kNoClan both count as having no clan.
    if (clanId.empty() || clanId == kNoClan) return lists_->SendErrorTips("您还沒有加入军团", ClansChannel);
    client().sendMsgData(wireChannel(ClansChannel), text);
}

void LumoBuildTalkingWindow::sendMsgToUi(RecvChatContents received) {
    if (received.isError) return showRefusal(received.content);

    // The list that takes the record decides whether its name can be touched.
    auto* record = make<MessageInfo>(received, false);
    // System messages take their own way into the lists and set off none of the whisper signals
    // below.
    if (record->channel == SystemChannel) return lists_->SendChannelMessage(record);
    if (record->channel == WhisperChannel) {
        AddTalkingButtonTip();
        AddWhisperTipsAnimation();
    }
    lists_->SendMessage(record);
}

void LumoBuildTalkingWindow::showRefusal(const std::string& reason) {
    // With the whisper channel open and nobody chosen, the server's reason gives way to a hint to
    // choose someone. Either text goes to the open channel.
    const bool lacksTarget = channel_ == WhisperChannel && whisperTargetId_.empty();
    lists_->SendErrorTips(lacksTarget ? "您沒有选中私聊对象" : reason, channel_);
}

void LumoBuildTalkingWindow::AddTalkingButtonTip() {
    if (!isShown_) Notifications::post("TalkingButtonTip");
}

void LumoBuildTalkingWindow::AddWhisperTipsAnimation() {
    MenuItem* button = channelButton(WhisperChannel);
    // The count keeps a second whisper from starting another blink on top of the first.
    // WhisperButtonCallback() ends the blinking.
    if (channel_ != WhisperChannel && button->runningActionCount() == 0)
        button->runAction(act::forever(act::sequence({act::fadeOut(0.5f), act::fadeIn(0.5f)})));
}
