/*
 * Keeps its lists in an array indexed by channel id and forwards records, tips and settings to the
 * entry concerned. `init` has to fill that array first, because the loops dereference its entries
 * unchecked. To switch channels, call `setAllCahnnelHide` and then `setChannelShow`.
 */
#include "chat/TalkingWindow.h"

using namespace engine;

namespace {

constexpr TalkingChannelID kMainChannels[] = {WorldChannel, ClansChannel, WhisperChannel};

}  // namespace

bool TalkingWindow::init(const Rect& systemStrip, const Rect& mainArea) {
    for (const auto channel : kMainChannels) channels_[channel] = addChild(create<TalkingChannel>(mainArea));
    channels_[SystemChannel] = addChild(create<TalkingChannel>(systemStrip));
    setAllCahnnelHide();
    setChannelShow(WorldChannel);
    return true;
}

// The ids from WorldChannel to SystemChannel are taken as valid indexes. Anything outside that
// range gives null, which the callers test for.
TalkingChannel* TalkingWindow::list(int channel) const {
    return channel >= WorldChannel && channel <= SystemChannel ? channels_[channel].get() : nullptr;
}

void TalkingWindow::setChannelShow(int channel) {
    if (TalkingChannel* chosen = list(channel)) chosen->setVisible(true);
}

void TalkingWindow::setAllCahnnelHide() {
    for (const auto channel : kMainChannels) channels_[channel]->setVisible(false);
}

void TalkingWindow::setFixScreen(bool fixed) {
    for (const auto channel : kMainChannels) channels_[channel]->setFixScreen(fixed);
}

void TalkingWindow::SetAllChannelTouchEnable(bool enabled) {
    // This loop covers the whole array, so unlike the loops over kMainChannels it reaches the
    // system list too.
    for (TalkingChannel* channel : channels_) {
        channel->UserNameTouchEnable(enabled);
        channel->setTouchEnabled(enabled);
    }
}

void TalkingWindow::SendMessage(MessageInfo* record) {
    if (TalkingChannel* chosen = list(record->channel)) chosen->addTalkMessage(record);
}

void TalkingWindow::SendErrorTips(const std::string& text, int channel) {
    if (TalkingChannel* chosen = list(channel)) chosen->addErrorTips(text);
}
