/*
 * Asks whether to switch accounts and acts on the answer. Either answer first calls addTextField
 * on the options panel if that still exists; confirming then destroys the HeroDateManager instance
 * and enters the user center, while cancelling removes the window.
 */
#include "settings/SwitchingAccount.h"

#include "app/ShareClass.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroDateManager.h"
#include "settings/LumoBuildOptions.h"

using namespace engine;

bool SwitchingAccount::init(LumoBuildOptions* options) {
    activeOptionsPanel_ = options;
    CreateWindow("切换账户");
    place(panel_, SystemLabel::create("是否切换账户", 30), 0.5f, 0.5f)->setColor(kBlack);
    return true;
}

void SwitchingAccount::EnsureCallback(Node*) {
    if (activeOptionsPanel_) activeOptionsPanel_->addTextField();
    HeroDateManager::destroyInstance();
    ShareClass::getInstance()->enterUserCenter();
}

void SwitchingAccount::CancelCallback(Node*) {
    if (activeOptionsPanel_) activeOptionsPanel_->addTextField();
    removeFromParent();
}
