/*
 * Takes a nickname, has the server check it and, once it is accepted, stores it in the hub, moves
 * the tutorial on and removes the page. busy_ lets one check run at a time.
 */
#include "economy/social/LumoBuildCreatName.h"

#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "dialog/TextField.h"
#include "economy/shop/resourceFunction.h"
#include "render/Texture.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {
constexpr int kFieldAnchor = 1;
constexpr int kLongestNickname = 10;
}  // namespace

LumoBuildCreatName::~LumoBuildCreatName() { Texture::dropUnused(); }

void LumoBuildCreatName::setUp() {
    const Vec2 position = child(kFieldAnchor)->position() - Vec2(25, 0);
    nameField_ = addChild(TextField::create(position, {125, 34}, false, kLongestNickname));
}

void LumoBuildCreatName::OnContrllorNameClicked() {
    if (busy_) return;
    busy_ = true;
    nickname_ = nameField_->getString();
    hub().requestServerData_checkName({this, &LumoBuildCreatName::onHttpRequestcheckNickName}, nickname_);
}

void LumoBuildCreatName::onHttpRequestcheckNickName(const Json& reply) {
    if (!isAccepted(reply)) {
        // Only a refusal frees the button for another try; after an acceptance the page goes.
        busy_ = false;
        return showWarning(replyMsg(reply));
    }
    // The text that was checked, not what the field holds by now.
    hub().setNick_name(nickname_);
    tutorial().nextScript();
    ShareClass::getInstance()->hideKeybroad();
    // Kept last, as the page may be destroyed by it.
    removeFromParent();
}

void LumoBuildCreatName::onHttpRequestSignInCompleted(const Json& reply) {
    logDebug("onHttpRequestSignInCompleted....");
    if (isAccepted(reply)) removeFromParent();
    verify(reply["return_code"].asInt() != 1);
}
