/*
 * Puts an account field and a password field on a login or registration panel and turns its button
 * presses into notifications. The fields must be added before a submit press arrives, because the
 * press reads both through the stored pointers.
 */
#include "app/AccountPanel.h"

#include "app/ShareClass.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "data/MSGObject.h"
#include "dialog/TextField.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

enum Tag { kFieldPlaces = 1, kAccountPlace = 0, kPasswordPlace = 1 };
constexpr int kLongestEntry = 10;

}  // namespace

void AccountPanel::addFields(Node& panel, float smallAccountX, float smallPasswordX) {
    const bool small = isSmallScreen();
    const auto placeOf = [&](int tag, float smallX) {
        // The layout's place-holders give the positions. Only x shrinks on the small screen: a
        // place at x = 200 with the fraction 0.95 puts the field at 190.
        const Vec2 place = panel.find({kFieldPlaces, tag})->position();
        return Vec2(small ? place.x * smallX : place.x, place.y);
    };
    account_ = TextField::create(placeOf(kAccountPlace, smallAccountX), {220, 40}, false, kLongestEntry);
    password_ =
        TextField::create(placeOf(kPasswordPlace, smallPasswordX), {small ? 180 : 220, 40}, true, kLongestEntry);
    panel.addChild(account_);
    panel.addChild(password_);
}

void AccountPanel::post(int button, const char* panelClass, const char* submitted) const {
    if (button == kSubmit) {
        // The account name is the key and the password its value. A submit press ends here, so the
        // general button notification is not posted as well.
        return Notifications::post(submitted, MSGObject::create({account_->getString(), password_->getString()}));
    }
    if (button == kClose) hub().ShowTB_UI();
    Notifications::post(kButtonPressed, MSGObject::create({panelClass, button}));
}

void LumoBuildGameLandOne::reset() {
    ShareClass& bridge = *ShareClass::getInstance();
    bridge.getUserInfo();
    addFields(*this, 0.95f, 0.885f);
    account_->setString(bridge.userInfo().passport);
    password_->setString(bridge.userInfo().password);
}
