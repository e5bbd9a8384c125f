/*
 * Runs the clan editor: the flag is held in flag_, the description only in its text field. Saving
 * takes two requests, a check of the text and then the edit, and the editor closes on the edit's
 * reply. Going to choose a flag hides the page and drops the field, and AddTextField() and
 * changeIcon() can restore them.
 */
#include "economy/social/LumoBuildCompileClan.h"

#include <utility>

#include "app/ShareClass.h"
#include "building/SelectedBuilding.h"
#include "data/DataManager.h"
#include "dialog/TextField.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/SocialNames.h"
#include "economy/social/SocialWidgets.h"

using namespace engine;

namespace {

enum Tag { kContent = 0, kFlagHolder = 1, kDescriptionAnchor = 2, kClanName = 3 };

/// The check wants a name too; this one always passes.
constexpr char kAnyName[] = "aaaa";

}  // namespace

void LumoBuildCompileClan::setUp(int flag) {
    ShareClass::getInstance()->hideKeybroad();
    AddTextField();
    // The name is only shown; saving sends just the flag and the description.
    setText(find({kContent, kClanName}), hub().clanInfo.clan_name);
    changeIcon(flag);
}

void LumoBuildCompileClan::changeIcon(int flag) {
    flag_ = flag;
    showFlag(find({kContent, kFlagHolder}), flag, FlagPicture::Large);
}

void LumoBuildCompileClan::AddTextField() {
    // A second call keeps the present field and what has been typed in it.
    if (descriptionField_) return;
    const Vec2 anchor = find({kContent, kDescriptionAnchor})->position();
    descriptionField_ = addChild(hub().isTablet() ? createSocialField(anchor + Vec2(0, 65), kLongestClanDescription)
                                                  : createSocialField(anchor, 10));
}

// The pointer is cleared as the field goes, because AddTextField() makes a new one only when it is
// null.
void LumoBuildCompileClan::RemoveTextField() { removeChild(std::exchange(descriptionField_, nullptr)); }

void LumoBuildCompileClan::OnMenuSelectClanClicked() {
    setVisible(false);
    panelHost().addClanIconLayer(false, nullptr);
    RemoveTextField();
}

void LumoBuildCompileClan::OnMenuSaveClicked() {
    // Copied at the click and carried through the check, so the text sent to be saved is the very
    // text that was checked.
    const std::string description = descriptionField_->getString();
    hub().requestServerData_checkClanNameAndInfo(
        {this, [=, this](const Json& reply) { onHttpRequestcheck(reply, description); }}, kAnyName, description);
}

void LumoBuildCompileClan::onHttpRequestcheck(const Json& reply, const std::string& description) {
    if (!isAccepted(reply)) return showWarning(replyMsg(reply));
    // The flag is read only now, so the one current when the check returns is sent, flag 7 as "7".
    hub().requestServerData_editClan({this, &LumoBuildCompileClan::callbackSave}, std::to_string(flag_), description);
}

void LumoBuildCompileClan::callbackSave(const Json& reply) {
    showWarning(replyText(reply));
    OnContrllorExitClicked();
}

void LumoBuildCompileClan::OnContrllorReturnClicked() {
    panelHost().removeCompleClanLayer();
    panelHost().addlimitLayer(social::kOwnClan, "none", "none", hub().clanInfo.flag);
}

void LumoBuildCompileClan::OnContrllorExitClicked() {
    // Unlike the return button, which goes on to the player's own clan, this gives touches back to
    // the game and clears both records of the selected sprite.
    panelHost().removeCompleClanLayer();
    panelHost().resumeGameTouch();
    tileMapSprite = nullptr;
    hub().setTouchSprite(nullptr);
}
