/*
 * Builds one row of a chat list. A creator makes the row and passes the list's size to the
 * matching init function, which adds the parts from left to right: the channel's tag, the sender's
 * name, then the text. Each part starts where the widths stored by the earlier ones end, so their
 * order matters. The finished height tells the list where the next row goes. Prompts are one red
 * line without a record, and a touch on another player's name is posted as a notification with the
 * row's record.
 */
#include "chat/TalkingMessage.h"

#include "Engine.h"
#include "chat/ChatText.h"
#include "chat/LumoBuildTalkingWindow.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "render/Renderer.h"

using namespace engine;
using chatText::kFontSize;
using chatText::kLineHeight;

namespace {

struct Inks {
    Color name, text;
};
constexpr Inks kOwnInks{{160, 80, 20}, {230, 230, 210}};
/// By TalkingChannelID.
constexpr Inks kChannelInks[] = {
    {{67, 136, 5}, {102, 194, 21}},
    {{45, 118, 243}, {115, 163, 243}},
    {{255, 132, 1}, {255, 186, 0}},
    {kRed, kRed},
};

// The player's own rows look alike in each channel. For other rows the channel is an index into
// the table, so it must be one of its four entries.
const Inks& inksOf(const TalkingMessage& row, TalkingChannelID channel) {
    return row.IsSelf() ? kOwnInks : kChannelInks[channel];
}

/// A name that has scrolled out of its list must not take the touches of whatever is shown there.
class NameMenu : public Menu {
    bool touchBegan(const Touch& touch) override {
        // The nearest ancestor that clips decides. Outside its rectangle the menu never sees the
        // touch; with no such ancestor it behaves like a plain menu.
        for (const Node* node = parent(); node; node = node->parent()) {
            if (const Rect* view = node->clip()) return view->contains(touch.location) && Menu::touchBegan(touch);
        }
        return Menu::touchBegan(touch);
    }
};

}  // namespace

TalkingMessage* TalkingMessage::createTalkingContent(Size list, MessageInfo* record) {
    auto* row = make<TalkingMessage>(record->channel, record);
    row->initTalkingContent(list);
    return row;
}

TalkingMessage* TalkingMessage::createSystemChannelContent(Size list, MessageInfo* record) {
    // Takes the system channel whatever the record says, and shows no sender's name.
    auto* row = make<TalkingMessage>(SystemChannel, record);
    row->initSystemChannelContent(list);
    return row;
}

TalkingMessage* TalkingMessage::createErrorTips(Size list, const std::string& text) {
    auto* row = make<TalkingMessage>();
    row->initErrorTips(list, text);
    return row;
}

TalkingMessage* TalkingMessage::createWorldChannelCDPrompt(Size list, int seconds) {
    auto* row = make<TalkingMessage>();
    row->initWorldChannelCDPrompt(list, seconds);
    return row;
}

TalkingMessage* TalkingMessage::createWhisperChannelTipsContent(Size list) {
    auto* row = make<TalkingMessage>();
    row->initWhisperChannelTipsContent(list);
    return row;
}

void TalkingMessage::initTalkingContent(Size list) {
    rowSize_ = list;
    addChannelName();
    addUserName();
    addTalkingContent();
}

void TalkingMessage::initSystemChannelContent(Size list) {
    rowSize_ = list;
    addChannelName();
    addTalkingContent();
}

void TalkingMessage::initErrorTips(Size list, const std::string& text) {
    rowSize_ = list;
    addNoTalkingPrompt(text);
}

void TalkingMessage::initWorldChannelCDPrompt(Size list, int seconds) {
    rowSize_ = list;
    addWorldChannelCDPrompt(seconds);
}

void TalkingMessage::initWhisperChannelTipsContent(Size list) {
    rowSize_ = list;
    std::string name = LumoBuildTalkingWindow::getInstance()->getWhisperTargetUserName();
    // The stored name ends in a colon: "Bob:" becomes "Bob". `pop_back` removes a single byte, so
    // the colon must be the ASCII one, and it may not be called on an empty string.
    if (!name.empty()) name.pop_back();  // the colon
    CreateWhisperTips(name);
}

void TalkingMessage::addNoTalkingPrompt(const std::string& text) {
    chatText::addShadowFont(this, text, {kFontSize / 2, 0}, kRed);
    // Counts as one line, however long the text is.
    setSize({rowSize_.width, kFontSize});
}

void TalkingMessage::addWorldChannelCDPrompt(int seconds) {
    addNoTalkingPrompt(fmt::format("发送频率过快,还需等待{}秒", seconds));
}

void TalkingMessage::CreateWhisperTips(const std::string& name) { addNoTalkingPrompt("您正在与" + name + "进行私聊"); }

// Prompts have no record, hence the test before the id is compared.
bool TalkingMessage::IsSelf() const { return messageInfo_ && messageInfo_->senderId == hub().getGID(); }

void TalkingMessage::setUserNameTouchEnable(bool enabled) {
    // Rows without a sender's name have no menu.
    if (userNameMenu_) userNameMenu_->setEnabled(enabled);
}

void TalkingMessage::addChannelName() {
    const std::string tag(GameConstants::ChatChannelTags[channel_]);
    // Where the name starts, and part of where the text and the underline start.
    channelNameWidth_ = chatText::getStrLength(tag);
    chatText::addShadowFont(this, tag, {0, 0}, inksOf(*this, channel_).name);
}

void TalkingMessage::addUserName() {
    userNameMenu_ = addAt(make<NameMenu>(), {0, 0});
    userNameMenu_->setEnabled(messageInfo_->isNameTouchable);

    auto* name = make<LabelItem>(SystemLabel::create(messageInfo_->senderLabel, kFontSize),
                                 MenuItem::Handler(this, &TalkingMessage::UserNameCallback));
    name->setAnchor({0, 0});
    name->setColor(inksOf(*this, channel_).name);
    name->setScale(hub().getAndroidscaleX());
    userNameMenu_->addAt(name, {channelNameWidth_, 0});
    // Measured after the scale is set, because the text has to begin where the name ends as drawn.
    userNameWidth_ = name->boundingBox().width;
}

void TalkingMessage::addTalkingContent() {
    // The first line starts after tag and name: at 150 if they are 60 and 90 wide. The number of
    // lines that comes back sets the row's height, by which the list places the next row.
    const int lines = chatText::addMessage(this, messageInfo_->content, channelNameWidth_ + userNameWidth_,
                                           rowSize_.width, inksOf(*this, channel_).text);
    setSize({rowSize_.width, lines * kLineHeight});
}

void TalkingMessage::UserNameCallback() {
    // The player's own name does nothing, so one cannot pick oneself.
    if (!IsSelf()) Notifications::post(kNameTouched, messageInfo_);
}

// A list has hundreds of rows and shows eight.
void TalkingMessage::visit(Renderer& renderer) {
    // The first line stands above the origin and the others below it, so the area runs from
    // `-height()` up to one line above zero. With 72 of height and lines of 24 that is -72 to 24.
    // Without the extra line a row would vanish while its first line was still in view.
    if (renderer.canSee({0, -height(), width(), height() + kLineHeight})) Node::visit(renderer);
}

void TalkingMessage::draw(Renderer& renderer) {
    if (IsPrompt()) return;
    // Underlines the name, from the end of the tag to a quarter of the font size before the text.
    // Dividing by the pixels per point keeps the line two pixels thick: at 2 pixels per point it
    // is 1 unit.
    renderer.drawLine({channelNameWidth_, -1}, {channelNameWidth_ + userNameWidth_ - kFontSize / 4, -1},
                      2 / renderer.pixelsPerPoint().y, inksOf(*this, channel_).name);
}
