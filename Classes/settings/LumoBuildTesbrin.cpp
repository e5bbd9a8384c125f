/*
 * Runs the carrier build's own panel, which holds an options window and a text window shared by
 * help and about. A press shows or hides one of them, and open and close pair the window with a
 * touch shield. The DataManager functions at the end keep the single current panel in TB_UILayer_:
 * they create it for a screen, show or hide it, and remove it with that screen.
 */
#include "settings/LumoBuildTesbrin.h"

#include "Engine.h"
#include "app/Deployment.h"
#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "settings/SoundSwitch.h"

using namespace engine;

namespace {

enum PanelTag { kOptionsLayer = 1, kTextLayer = 2, kShield = 100 };
// Tags on two levels below a layer: the window is 0, and inside it 0 is the menu in the options
// layer but the title in the text layer.
enum WindowTag { kWindow = 0, kOptionsMenu = 0, kTitle = 0, kBody = 1, kTextMenu = 2 };
enum Button { kHelp, kAbout, kOptions, kMusic, kEffects, kCloseOptions, kCloseText, kMoreGames, kExit };
// The priority that onEnter gives to both menus, so that their buttons still answer while a shield
// is up.
constexpr int kAboveShield = -200, kPanelZ = 2000;

std::string helpText() {
    const struct {
        size_t indent;
        const char *question, *answer;
    } topics[] = {
        {42, "如何升级建筑？",
         "选择建筑后，点击下方小图标“升级”按钮，提升建筑等级。提升建筑等级可以提高建筑相对应的能力，"
         "如提高主基地等级可以解锁新建筑，建造更多建筑。"},
        {34, "缺少资源或如何快速升级？",
         "建造或升级时如果缺少相应的资源时，可以通过花费宝石来实现资源的自动换算，如果需要快速完成升级操作，"
         "也可以通过花费宝石完成。"},
        {45, "关于军团？",
         "玩家可以创建军团或加入军团，军团成员之间可以互相派兵援助，也可以邀请没有军团的玩家加入自己的军团，"
         "对军团内部进行各种管理，如赐予官职，军团说明，开除成员等。"},
    };
    std::string text;
    for (const auto& topic : topics) {
        // The spaces push each question toward the middle of its line. A line break goes before
        // each topic but the first, so the text does not begin with an empty line.
        text += (text.empty() ? "" : "\n") + std::string(topic.indent, ' ') + topic.question + '\n' + topic.answer;
    }
    return text;
}

}  // namespace

void LumoBuildTesbrin::onEnter() {
    // The base class goes first; the lines after it adjust nodes of the loaded layout.
    LayoutPanel::onEnter();
    Node* options = find({kOptionsLayer, kWindow, kOptionsMenu});
    showSwitchState(SoundSwitch::Music, options->child(kMusic));
    showSwitchState(SoundSwitch::Effects, options->child(kEffects));
    options->setTouchPriority(kAboveShield);
    find({kTextLayer, kWindow, kTextMenu})->setTouchPriority(kAboveShield);

    auto* body = find<SystemLabel>({kTextLayer, kWindow, kBody});
    body->setFontSize(body->fontSize() * 0.8f);
}

void LumoBuildTesbrin::OnMenuClicked(Node* sender) {
    switch (sender->tag()) {
        case kHelp: ShowHelpAboutLayer(ShowHelpAboutType::Help); break;
        case kAbout: ShowHelpAboutLayer(ShowHelpAboutType::About); break;
        case kOptions: open(kOptionsLayer); break;
        case kMusic: flipSwitch(SoundSwitch::Music, sender); break;
        case kEffects: flipSwitch(SoundSwitch::Effects, sender); break;
        case kCloseOptions: close(kOptionsLayer); break;
        case kCloseText: close(kTextLayer); break;
        case kMoreGames: ShareClass::getInstance()->QRVNMoreGame(); break;
        case kExit: ShareClass::getInstance()->QRVNSDKExit(); break;
    }
}

void LumoBuildTesbrin::ShowHelpAboutLayer(ShowHelpAboutType type) {
    const bool help = type == ShowHelpAboutType::Help;
    // Title and body are both replaced on each call, since the same window last showed either
    // topic.
    setText(find({kTextLayer, kWindow, kTitle}), help ? "帮助" : "关于");
    setText(find({kTextLayer, kWindow, kBody}), help ? helpText() : deployment().carrierAbout);
    open(kTextLayer);
}

void LumoBuildTesbrin::open(int layer) {
    child(layer)->setVisible(true);
    // The shield is found again by its tag, so each open needs one close to take it away.
    addChild(make<ShieldedTouchLayer>(), 0, kShield);
}

void LumoBuildTesbrin::close(int layer) {
    child(layer)->setVisible(false);
    removeChildByTag(kShield);
}

// ---- The hub's one panel, which exists only in the carrier build ----

void DataManager::createTB_UI(Node* parent) {
    // In other channels TB_UILayer_ is not set here, which is why showing, hiding and removing
    // test it first.
    if (ShareClass::getInstance()->channelKind() != ChannelKind::Carrier) return;
    // On a reload the new screen is built while the old one, with its panel, is still up.
    if (TB_UILayer_ && TB_UILayer_->parent() == parent) return;
    LumoBuildTesbrin* panel = LumoBuildTesbrin::runThisNode("lmbResources/UI_Tesbrin.lmbi");
    if (panel) panel->Init();
    // From here on the pointer means the new screen's panel; one from an older screen stays a
    // child of that screen.
    TB_UILayer_ = parent->addChild(panel, kPanelZ);
}

void DataManager::ShowTB_UI() {
    if (TB_UILayer_) TB_UILayer_->setVisible(true);
}

void DataManager::HideTB_UI() {
    if (TB_UILayer_) TB_UILayer_->setVisible(false);
}

void DataManager::removeTB_UI(Node* parent) {
    // The parent is compared so that an old screen, leaving after a reload, does not take down the
    // new screen's panel. The pointer is cleared before the node is detached, so it does not
    // outlast the panel.
    if (TB_UILayer_ && TB_UILayer_->parent() == parent) std::exchange(TB_UILayer_, nullptr)->removeFromParent();
}
