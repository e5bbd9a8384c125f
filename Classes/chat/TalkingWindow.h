#pragma once

#include <array>

#include "chat/TalkingChannel.h"

/// The chat window's four lists. World, clan and whisper take turns in one area; the system list has a strip of its own
/// and always shows. A channel that does not exist is ignored.
class TalkingWindow : public engine::Layer {
public:
    bool init(const engine::Rect& systemStrip, const engine::Rect& mainArea);

    /// Hides nothing.
    void setChannelShow(int channel);
    /// These two leave the system list alone.
    void setAllCahnnelHide();
    void setFixScreen(bool fixed);
    /// The lists' own touches and their names'.
    void SetAllChannelTouchEnable(bool enabled);

    void SendMessage(MessageInfo* record);
    void SendChannelMessage(MessageInfo* record) { channels_[SystemChannel]->addSystemChannelMessage(record); }
    void SendErrorTips(const std::string& text, int channel);
    void SendWorldChannelCDPrompt(int seconds) { channels_[WorldChannel]->addWorldChannelCDPrompt(seconds); }
    void SendWhisperTipsMessage() { channels_[WhisperChannel]->addWhisperTipsMessage(); }

private:
    TalkingChannel* list(int channel) const;

    std::array<engine::Ref<TalkingChannel>, SystemChannel + 1> channels_;
};
