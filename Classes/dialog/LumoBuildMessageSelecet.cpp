/*
 * Asks a yes-or-no question and carries out the answer. upset stores the question with the id it
 * concerns and fills in the labels. On Yes, sendRequest handles the questions whose outcome the
 * server must confirm, and the dialog then stays until the reply; the others go to actAtOnce.
 * Questions about a building work on the globally selected tileMapSprite, not on the stored id
 * alone.
 */
#include "dialog/LumoBuildMessageSelecet.h"

#include "Engine.h"
#include "building/SelectedBuilding.h"
#include "data/DataManager.h"
#include "economy/hud/LumoBuildGameFight.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "sprite/SpriteModel.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// The values repeat because they are looked up in different places: title and question are
// children of the card, and kYes is compared with the clicked button.
enum Tag { kCard = 0, kTitle = 0, kQuestion = 1, kYes = 0 };

struct Wording {
    std::string title, question;
};

// Gives an empty string when nothing is selected, so the wording functions need no check of their
// own.
std::string selectedProperty(const std::string& key) {
    return tileMapSprite ? tileMapSprite->getSpriteModel()->getPropertyForStr(key) : "";
}

Wording cancelWorkWording() {
    const std::string type = selectedProperty("type");
    // For these types the work in progress is a removal, not a construction. With nothing selected
    // the type is empty and the construction wording is used.
    if (type == "decor" || type == "block" || type == "item") return {"终止移除", "是否要终止移除？"};
    return {"终止建造", "是否终止正在建设中的建筑？"};
}

Wording cancelSpellWording() {
    const Json& refund = hub().getDataFromUserData(selectedProperty("type"), selectedProperty("name"), "cancel");
    // The stored refund is a fraction: 0.25 is shown as 25%, and the g format drops trailing
    // zeros.
    return {"取消生产", fmt::format("此次操作返还生产费用{:g}%", refund.asDouble() * 100)};
}

Wording wordingOf(Question question) {
    // There is no default case, so a compiler can warn when a new Question lacks its wording.
    switch (question) {
        case Question::LeaveClan: return {"离开军团", "是否想要离开军团？"};
        case Question::JoinClan: return {"加入军团", "确定加入该军团？"};
        case Question::KickMember: return {"踢出军团", "是否将该成员踢出军团？"};
        case Question::PromoteMember: return {"授予职务", "是否授予队长职务？"};
        case Question::DemoteMember: return {"解除职务", "是否解除队长职务？"};
        case Question::DropShield: return {"进入战斗？", "继续操作您的战斗保护会消失。"};
        case Question::RefuseInvitation: return {"拒绝加入", "确定拒绝加入该军团？"};
        case Question::CancelConstruction: return cancelWorkWording();
        case Question::CancelSpell: return cancelSpellWording();
        case Question::RemoveDecoration: return {"移除装饰物", "移除装饰物不会获得补偿是否移除？"};
        case Question::DeleteFriend: return {"删除好友？", "是否将此玩家移除好友列表？"};
        case Question::RefuseFriend: return {"拒绝好友？", "拒绝此玩家的好友请求？"};
        case Question::EndBattle: return {"结束战斗", "是否结束战斗？？"};
    }
    return {};
}

// Works from the label's present font size and x, so a second call on the same label would start
// from the first one's result. On the small screen, with a horizontal scale of 2 and a shift of
// 0.5, an x of 100 becomes 25, leaving aside what fitSmallScreen changes.
void fill(SystemLabel* label, std::string text, float smallScreenShift) {
    label->setFontSize(getlableSize(label->fontSize()));
    label->setText(std::move(text));
    fitSmallScreen(label);
    if (isSmallScreen()) label->setX(label->position().x / hub().getAndroidscaleX() * smallScreenShift);
}

void cancelWork() {
    // The work may have finished while the question was open. The state is then normal, or the
    // selection is gone, and there is nothing left to cancel.
    if (!tileMapSprite || selectedProperty("state") == "normal") return showWarning("此操作已经过期");
    tileMapSprite->cancelBuilderBuildOrUpgrade();
}

void callBackLevelClan(const Json& reply) {
    if (!isAccepted(reply)) return showWarning(replyMessage(reply));
    // Only the role is taken from the reply; the clan id and flag are reset here to the values for
    // having no clan. A rejected reply leaves all three as they were.
    hub().setClan_auth(reply["data"]["clan_auth"].asInt());
    hub().setClanId(kNoClan);
    hub().setClanFlag(-1);
}

void callBackJoinClan(const Json& reply) {
    if (!isAccepted(reply)) return showWarning(replyMessage(reply));
    showWarning("您已经成功加入此军团");
    const Json& clan = reply["data"];
    // After joining, all three clan values come from the reply, so the hub holds what the server
    // confirmed and not the id that was asked for.
    hub().setClan_auth(clan["clan_auth"].asInt());
    hub().setClanId(clan["clan_id"].asString());
    hub().setClanFlag(clan["clan_flag"].asInt());
}

void callBackDelFriend(const Json& reply) {
    if (!isAccepted(reply)) return showWarning(replyMessage(reply));
    hub().requestGetFirend(reply["data"]["friend"]);
}

/// The shield is given up for the search for an opponent.
void callBackFight() { hub().sendMsgChangeMap(GamePlace::Search); }

}  // namespace

// Set the selection before calling this for the two cancel questions, because their wording is
// read from the selected building right away.
void LumoBuildMessageSelecet::upset(Question question, std::string id) {
    selectType_ = question;
    selectId_ = std::move(id);

    const Wording wording = wordingOf(question);
    fill(find<SystemLabel>({kCard, kTitle}), wording.title, 0.5f);
    fill(find<SystemLabel>({kCard, kQuestion}), wording.question, 1.5f);
}

void LumoBuildMessageSelecet::OnMenuPublicButtonClicked(Node* sender) {
    if (sender->tag() != kYes) return close();
    // Further presses of Yes are ignored while a request is under way, so it is not sent twice. No
    // still closes the dialog.
    if (requestSent_) return;

    requestSent_ = sendRequest();
    // False means that the question has no request to wait for, so it is settled on the spot.
    if (!requestSent_) actAtOnce();
}

bool LumoBuildMessageSelecet::sendRequest() {
    // A reply counts even when No has closed the dialog meanwhile, but then closes nothing.
    const auto then = [dialog = Weak(this)](const ReplyHandler& apply = {}) -> ReplyHandler {
        return [dialog, apply](const Json& reply) {
            // For requests without a handler of their own apply is empty and is called all the
            // same, so this relies on an empty ReplyHandler doing nothing.
            apply(reply);
            // The dialog is held weakly, as it may be gone by the time the reply comes. A rejected
            // reply closes it too, after the handler has shown its warning.
            if (dialog && dialog->isRunning()) dialog->close();
        };
    };
    switch (selectType_) {
        case Question::LeaveClan: hub().requestServerData_LeaveClan(then(&callBackLevelClan)); break;
        case Question::JoinClan: hub().requestServerData_JoinClan(then(&callBackJoinClan), selectId_, ""); break;
        case Question::KickMember: hub().requestServerData_delClanMembers(then(), selectId_); break;
        case Question::PromoteMember: hub().requestServerData_addClanPermission(then(), selectId_); break;
        case Question::DemoteMember: hub().requestServerData_delClanPermission(then(), selectId_); break;
        case Question::RefuseInvitation: hub().requestServerData_refuseJoin(then(), selectId_); break;
        case Question::DeleteFriend: hub().requestServerData_delFirend(then(&callBackDelFriend), selectId_); break;
        default: return false;
    }
    return true;
}

void LumoBuildMessageSelecet::actAtOnce() {
    switch (selectType_) {
        case Question::DropShield: return callBackFight();
        case Question::EndBattle:
            // Closes before the map changes, and returns so that the shared close at the end does
            // not run a second time.
            close();
            if (auto* hud = panelHost().getHudContainer()->child<LumoBuildGameFight>(LumoBuildLayer::kBattleHud))
                hud->changeMap();
            return;
        case Question::CancelConstruction: cancelWork(); break;
        case Question::CancelSpell:
            // If the selection has been lost meanwhile, nothing is cancelled and the dialog just
            // closes.
            if (tileMapSprite) tileMapSprite->cancelTraining("special", selectId_);
            break;
        case Question::RemoveDecoration:
            spending().executeCostResource(0, ResourceType::Iron, tileMapSprite,
                                           NorlmalResourceFunction::RemoveDecoration);
            break;
        // This request gets an empty handler and the dialog does not wait for its reply, which is
        // why it is here and not in sendRequest.
        case Question::RefuseFriend: hub().requestServerData_responseFirend({}, selectId_, "0"); break;
        default: break;
    }
    close();
}

// No comes through here as well, so the touch handling for a spell question does not depend on the
// answer.
void LumoBuildMessageSelecet::close() {
    panelHost().removemessageLayer();
    // The spell factory's panel is still open behind the dialog.
    if (selectType_ == Question::CancelSpell) panelHost().paushGameTouch();
}
