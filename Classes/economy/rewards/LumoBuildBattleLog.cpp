/*
 * Fills one battle log row from a record in the hub and serves its two buttons. The setup writes
 * the attacker, the outcome and a strip of army icons, then keeps just the attacker's id and the
 * record's index for later. A replay starts at once, while a revenge first asks the server and
 * goes ahead when the reply accepts it and the player has an army.
 */
#include "economy/rewards/LumoBuildBattleLog.h"

#include <algorithm>
#include <span>

#include "Engine.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "economy/social/SocialWidgets.h"

using namespace engine;

namespace {

constexpr int kBody = 0;
// Numbers the children of the row's body. The stars take 4, 5 and 6, and the labels run without a
// gap from `kName` to `kLevel`, which `setUp` relies on when it loops over them.
enum BodyTag {
    kStrip,
    kLostMark,
    kHeldMark,
    kClanFlag,
    kFirstStar,
    kName = 7,
    kClanName,
    kOil,
    kIron,
    kAge,
    kTrophies,
    kLevel,
    kMenu
};
enum Button { kRevenge, kReplay };

constexpr int kStars = 3, kMostKinds = 8, kNoClan = -1;

void showAttacker(Node* body, const struct_battleRecord& record) {
    // An attacker without a clan gets an empty clan label and no flag.
    const bool hasClan = record.clan_flag != kNoClan;
    setText(body->child(kLevel), record.attacker_level);
    setText(body->child(kName), record.attacker_nick_name);
    setText(body->child(kClanName), hasClan ? record.clan_name : "");
    if (hasClan) body->child(kClanFlag)->addChild(createFlag(record.clan_flag, FlagPicture::PlayerRow));
}

void showOutcome(Node* body, const struct_battleRecord& record) {
    setText(body->child(kOil), record.oil);
    setText(body->child(kIron), record.iron);
    setText(body->child(kTrophies), record.cup);
    // The server time held here can lag behind the record: an attack at 1005 seen at 1000 gives an
    // age of 0, not -5.
    setText(body->child(kAge), getTimeString(std::max(0, hub().getServerTime() - record.attack_time)));
    for (int star = 0; star < kStars; ++star) body->child(kFirstStar + star)->setVisible(star < record.stars);
    // This shows one mark and hides neither, so both have to start out hidden in the layout.
    body->child(record.stars > 0 ? kLostMark : kHeldMark)->setVisible(true);
    if (record.stars <= 0) body->child(kTrophies)->setColor(kWhite);
}

Sprite* addIcon(Node* strip, const std::string& picture, int slot) {
    Sprite* icon = Sprite::create(picture);
    icon->setScale(0.9f);
    // The step is 1.05 times the icon's size, so an icon 100 wide lands 210 to the right of the
    // start in slot 2.
    return strip->addAt(icon, windowSize().at(0.082f, 0.085f) + icon->size().at(1.05f * slot, 0));
}

/// Fills the slots from `slot` on and gives the next. A kind that `codes` lacks leaves its slot empty.
int addKinds(Node* strip, int slot, const std::vector<struct_clanArmy>& kinds, std::span<const char* const> codes,
             std::string_view stem) {
    // The limit is on the slot and not on the list, so troops and spells share it: after six
    // troops, two spells still fit.
    for (auto kind = kinds.begin(); kind != kinds.end() && slot < kMostKinds; ++kind, ++slot) {
        const auto code = std::ranges::find(codes, kind->name);
        if (code == codes.end()) continue;
        // The picture's number is the place of the code in its table, so reordering the table
        // would change the icons: the third troop code shows "bz_2.png".
        Sprite* icon = addIcon(strip, fmt::format("{}_{}.png", stem, code - codes.begin()), slot);
        place(icon, getNumberLable(fmt::format("x{}", kind->count)), 0.05f, 0.95f)->setAnchor({0, 1});
        addPicture(icon, fmt::format("p_lv_{}.png", kind->level), 0.97f, 0.04f)->setAnchor({1, 0});
    }
    return slot;
}

void showArmy(Node* strip, const struct_battleRecord& record) {
    int slot = addKinds(strip, 0, record.soldiers, GameConstants::TroopCodes, "bz");
    slot = addKinds(strip, slot, record.spells, GameConstants::SpellCodes, "mj");
    // The clan's troops get a single icon in the slot after the last kind, outside the limit of
    // `addKinds`.
    if (record.clan_soldier) addIcon(strip, "bz_10.png", slot);
}

}  // namespace

void LumoBuildBattleLog::setUp(int index) {
    const struct_battleRecord& record = hub().battleRecordVector.at(index);
    // Kept by value because the buttons are pressed long after the reference to the record has
    // gone out of scope.
    recordIndex_ = index;
    attackerId_ = record.attacker_id;

    Node* body = child(kBody);
    showAttacker(body, record);
    showOutcome(body, record);
    // Runs after the texts have been set, on the labels with tags 7 to 13.
    for (int label = kName; label <= kLevel; ++label) fitSmallScreen(body->child(label));
    showArmy(body->child(kStrip), record);
    body->find({kMenu, kRevenge})->setVisible(record.revenge);
}

void LumoBuildBattleLog::OnMenucallbackattackClicked(Node* sender) {
    switch (sender->tag()) {
        case kRevenge: return hub().requestServerData_eableRevenge({this, &LumoBuildBattleLog::attack}, attackerId_);
        case kReplay: return hub().battleRecordVideo(recordIndex_);
    }
}

void LumoBuildBattleLog::attack(const Json& reply) {
    if (!isAccepted(reply)) return showWarning(replyMessage(reply));
    // With troops at hand the battle starts; otherwise the player is told to train some and is
    // pointed to the barracks.
    if (!hub().armyVector.empty()) return hub().revenge(attackerId_, recordIndex_);
    showWarning(GameConstants::NoticeTexts[GameConstants::kTrainBeforeBattle]);
    hub().showTouchTip(TIPS::Barracks);
}
