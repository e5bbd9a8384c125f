/*
 * Fills a panel loaded from a layout file and answers its buttons. The panel's nodes are reached
 * by paths of tags, so the enums here must match the layout. reset prepares the invite text, the
 * code field, the switches and the account buttons; later presses arrive in OnMenuOptionsClicked,
 * which passes them to the hub, the panel host or the channel's ShareClass.
 */
#include "settings/LumoBuildOptions.h"

#include "Engine.h"
#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "dialog/TextField.h"
#include "economy/hero/HeroDateManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "settings/SetLayer.h"
#include "settings/SoundSwitch.h"
#include "settings/SwitchingAccount.h"

using namespace engine;

namespace {

// A tag counts only among the children of one node, so the root and the invite text inside it can
// both be 0.
enum Tag { kRoot = 0, kInviteText = 0, kFieldPlace = 1, kMenu = 2 };
enum Button {
    kRedeem,
    kAbout,
    kHelp,
    kMusic,
    kEffects,
    // A name for the first of a run of buttons, 5 to 7, that reset hides. The explicit 7 makes
    // kAccount 8, and the tags after it follow on.
    kFirstUnused,
    kLastUnused = 7,
    kAccount,
    kClose,
    kPortalCenter,
    kFeedback,
    kSwitchAccount
};

/// The folder of the account button's pictures.
const char* accountPictures(const ShareClass& bridge) {
    // The folder becomes part of a path: "UC" leads to Public_pictures/Channel/UC/channel_0.png
    // and channel_1.png.
    switch (bridge.channelKind()) {
        case ChannelKind::C360: return "360";
        case ChannelKind::UC: return "UC";
        case ChannelKind::JF: return "Pim";
        default: return bridge.isUseOfficiaLogin() ? "Pim" : "Other";
    }
}

}  // namespace

void LumoBuildOptions::reset() {
    showInviteCode();
    addTextField();
    showSwitchState(SoundSwitch::Music, button(kMusic));
    showSwitchState(SoundSwitch::Effects, button(kEffects));
    for (int tag = kFirstUnused; tag <= kLastUnused; ++tag) button(tag)->setVisible(false);
    showAccountButtons();
}

Node* LumoBuildOptions::button(int tag) const { return find({kRoot, kMenu, tag}); }

void LumoBuildOptions::showInviteCode() {
    auto* label = find<SystemLabel>({kRoot, kInviteText});
    // The text promises 20 gems for a friend's code, once only. That figure is just wording;
    // OnMenuGetAward adds the amount given in the reply.
    label->setText("您的邀请码:" + hub().getspread_code() + "," + "输入朋友邀请码即可获得宝石奖励20枚 仅限一次");
    if (isSmallScreen()) {
        label->setFontSize(label->fontSize() * hub().getAndroidscaleX());
        label->setX(windowSize().width / 2);
    }
}

void LumoBuildOptions::showAccountButtons() {
    const ShareClass& bridge = *ShareClass::getInstance();
    const ChannelKind channel = bridge.channelKind();
    // This channel has two buttons of its own, and its account button is left as the layout has
    // it.
    if (channel == ChannelKind::Portal91) {
        button(kPortalCenter)->setVisible(true);
        button(kFeedback)->setVisible(true);
        return;
    }
    auto* account = find<ImageItem>({kRoot, kMenu, kAccount});
    account->setVisible(channel != ChannelKind::BR && channel != ChannelKind::G3MH);
    const std::string stem = fmt::format("Public_pictures/Channel/{}/channel_", accountPictures(bridge));
    account->setPictures(stem + "0.png", stem + "1.png");
}

void LumoBuildOptions::addTextField() {
    // The layout only marks the height with a placeholder node; the field itself is made here,
    // centred across the window.
    const float y = find({kRoot, kFieldPlace})->position().y + (hub().isTablet() ? 70 : 0);
    codeField_ = addChild(TextField::create({windowSize().width / 2, y}, {250, 34}, false, 10));
}

void LumoBuildOptions::removeTextFiel() { removeChild(codeField_); }

void LumoBuildOptions::OnMenuOptionsClicked(Node* sender) {
    ShareClass& bridge = *ShareClass::getInstance();
    switch (sender->tag()) {
        case kRedeem:
            hub().requestServerData_codeAward({this, &LumoBuildOptions::OnMenuGetAward},
                                              codeField_ ? codeField_->getString() : "");
            break;
        case kAbout: openText(SetLayer::kAbout); break;
        case kHelp: openText(SetLayer::kHelp); break;
        case kMusic: flipSwitch(SoundSwitch::Music, sender); break;
        case kEffects: flipSwitch(SoundSwitch::Effects, sender); break;
        case kAccount: openAccount(); break;
        case kClose: panelHost().removeSettingLayer(); break;
        case kPortalCenter: bridge.enterPortalCenter(); break;
        case kFeedback: bridge.enterUserAdvice(); break;
        case kSwitchAccount: bridge.switchAccount(); break;
    }
}

void LumoBuildOptions::OnMenuGetAward(const Json& reply) {
    // Gems are added only when the server accepted the code, but its message is shown either way.
    if (isAccepted(reply)) hub().AddGem(reply["data"]["gem"].asInt());
    showWarning(replyMessage(reply));
}

void LumoBuildOptions::openText(int mode) {
    // The screen's tabs stay under the text panel, where they would still take touches.
    settingsScreen()->setVisible(false);
    // Must follow the use of settingsScreen(), which climbs two parents and has none to climb once
    // the panel is detached.
    removeFromParent();
    panelHost().addSetLayer(mode);
}

void LumoBuildOptions::openAccount() {
    ShareClass& bridge = *ShareClass::getInstance();
    if (bridge.channelKind() == ChannelKind::Carrier) {
        // The field goes before the prompt comes up. The prompt is a child of the settings screen,
        // not of this panel, and receives this panel as its argument.
        removeTextFiel();
        settingsScreen()->addChild(create<SwitchingAccount>(this), 2);
    } else if (bridge.channelKind() == ChannelKind::JF) {
        HeroDateManager::destroyInstance();
        bridge.switchAccount();
    } else {
        bridge.enterUserCenter();
    }
}
