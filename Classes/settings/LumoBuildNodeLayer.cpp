/*
 * Builds two tabs and one content node beneath them, and fills that node with either the options
 * panel or a ChangeLayer. Both tabs report to callbackButton, which tells them apart by tag,
 * empties the node and builds the chosen content anew, so nothing is kept of a tab that is left.
 */
#include "settings/LumoBuildNodeLayer.h"

#include "Engine.h"
#include "data/GameConstants.h"
#include "dialog/LmRadioMenu.h"
#include "economy/host/LumoBuildLayer.h"
#include "settings/ChangeLayer.h"
#include "settings/LumoBuildOptions.h"

using namespace engine;

namespace {
enum Tag { kOptionsTab = 0, kBackgroundTab = 1, kTabContent = 10 };
}

LumoBuildNodeLayer::LumoBuildNodeLayer() {
    SpriteFrame::loadSheet(GameConstants::RetainPicturesSheet);
    SpriteFrame::loadSheet("Public_pictures/Ui_Auxiliary.plist");
    // This sprite is never added to the screen; it only lends its height for placing the tabs.
    const float panelHeight = Sprite::create(GameConstants::Background1Picture)->height();

    const MenuItem::Handler onTab{this, &LumoBuildNodeLayer::callbackButton};
    auto* options = ImageItem::create("JT_Set_0.png", "JT_Set_1.png", onTab);
    auto* background = ImageItem::create("CJ_Set_0.png", "CJ_Set_1.png", onTab);
    options->setTag(kOptionsTab);
    background->setTag(kBackgroundTab);

    auto* tabs = addAt(LmRadioMenu::create({options, background}), size().center() + Vec2(20, 0.42f * panelHeight), 1);
    tabs->alignHorizontally(20);
    tabs->setSelectedItem_(options);
    options->setSelected(true);

    // Has to exist before showOptions, which looks it up by its tag.
    addChild(make<Node>(), 0, kTabContent);
    showOptions();
}

void LumoBuildNodeLayer::callbackButton(Node* sender) {
    child(kTabContent)->removeAllChildren();
    if (sender->tag() == kOptionsTab) return showOptions();
    panelHost().paushGameTouch();
    child(kTabContent)->addChild(make<ChangeLayer>());
}

void LumoBuildNodeLayer::showOptions() {
    child(kTabContent)->addChild(LumoBuildOptions::runThisNode("lmbResources/Ui_Options.lmbi"));
}
