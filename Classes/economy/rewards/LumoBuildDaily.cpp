/*
 * Lists up to three tasks from the hub's taskVector and lets the player claim their rewards. A
 * row's tag is its task's index in that vector, which is how a redraw, a tap and a server reply
 * find the same task. A tap marks the task as done and sends the request; experience and gems are
 * paid when an accepted reply arrives, even if the panel has closed by then. An open panel then
 * flips the row and fills it in again from the vector.
 */
#include "economy/rewards/LumoBuildDaily.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/rewards/Claims.h"
#include "economy/shop/Labels.h"
#include "economy/shop/resourceFunction.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr int kRows = 3, kClaimButton = 0;
// Tags of a row's children. getNewDaily looks them up, so addRow must create them before its first
// call.
enum RowTag { kMenu, kName, kGoal, kExperience, kGems, kClaimedMark };

constexpr Color kNameColor{238, 251, 88};

void addCaption(Node* row, const std::string& text, Color color, float x, float y, int tag = kNoTag) {
    place(row, getLable(text, 25), x, y, 0, tag)->setColor(color);
}

void addGoalText(Node* row) {
    const Size box = isSmallScreen() ? row->size() : Size(row->width() * 0.65f, row->height() * 0.6f);
    Label* goal = place(row, create_auto({}, 20, box), 0.02f, 0.35f, 0, kGoal);
    goal->setAnchor({0, 0.5f});
    goal->setColor(kBlack);
    fitSmallScreen(goal);
}

// A refused reply only shows its message. The index is checked against the vector's size here
// because the reply comes later, when the vector may have become shorter.
void readClaimReply(int index, const Json& reply) {
    if (!isAccepted(reply)) return showWarning(replyMessage(reply));
    const Json& tasks = reply["data"]["task"];
    if (!tasks.empty() && index < std::ssize(hub().taskVector)) DataManager::gettask(hub().taskVector[index], tasks[0]);
    hub().refeshAchiTask(reply);
}

}  // namespace

bool LumoBuildDaily::init() {
    background_ = addPicture(this, "Daily_background_1.png", 0.5f, 0.5f);
    addPicture(addPicture(background_, "Public_pictures/menu_background_0.png", 0.5f, 0.9f), "Daily_1.png", 0.5f, 0.5f);
    addButton(background_, "button_exit_0.png", "button_exit_1.png", 0.892f, 0.9f,
              {this, &LumoBuildDaily::OnContrllorExitClicked});
    for (int index = 0; index < kRows && index < std::ssize(hub().taskVector); ++index) addRow(index);
    tutorial().exctrueScript("daily");
    return true;
}

void LumoBuildDaily::addRow(int index) {
    // The rows stand at heights 0.7, 0.455 and 0.21 of the background, and the index becomes the
    // row's tag.
    Node* row = addPicture(background_, "Daily_background_0.png", 0.49f, 0.7f - 0.245f * index, 0, index);
    addCaption(row, {}, kNameColor, 0.15f, 0.82f, kName);
    addCaption(row, "奖励", kBlack, 0.4f, 0.8f);
    addGoalText(row);
    addPicture(row, "Daily_exp.png", 0.55f, 0.8f);
    addCaption(row, {}, kBlack, 0.65f, 0.8f, kExperience);
    addPicture(row, "Daily_gem.png", 0.8f, 0.8f);
    addCaption(row, {}, kBlack, 0.9f, 0.8f, kGems);

    auto* claim = ImageItem::create("Daily_award_0.png", "Daily_award_1.png", "Daily_award_2.png",
                                    {this, &LumoBuildDaily::MenuDailyClicked});
    row->addChild(Menu::create(), 0, kMenu)->addAt(claim, row->size().at(0.83f, 0.35f), 0, kClaimButton);
    addPicture(row, "Daily_finish.png", 0, 0, 0, kClaimedMark)->setAnchor({0, 0});
    getNewDaily(row);
}

// Serves the first drawing and each later redraw. The row's tag must be a valid index into
// taskVector.
void LumoBuildDaily::getNewDaily(Node* row) {
    const struct_task& task = hub().taskVector[row->tag()];
    setText(row->child(kName), task.name);
    setText(row->child(kGoal), fmt::format("{}({}/{})", task.info, task.cur_point, task.finish_point));
    setText(row->child(kExperience), fmt::format("x{}", task.exp));
    setText(row->child(kGems), fmt::format("x{}", task.gem));
    // A task that is neither claimable nor done shows a disabled button and no finish picture.
    row->find<MenuItem>({kMenu, kClaimButton})->setEnabled(task.state == kGoalClaimable);
    row->child(kClaimedMark)->setVisible(task.state == kGoalDone);
}

void LumoBuildDaily::OnContrllorExitClicked() {
    if (!tutorial().blocksClose()) panelHost().removeDayTask();
}

void LumoBuildDaily::MenuDailyClicked(Node* sender) {
    // The button sits in the row's Menu, so the row is its grandparent.
    Node* row = sender->parent()->parent();
    const int index = row->tag();
    static_cast<MenuItem*>(sender)->setEnabled(false);
    if (tutorial().blocksIndex(index)) return;

    // Midnight may have brought another task since the row was drawn.
    struct_task& task = hub().taskVector[index];
    if (task.state != kGoalClaimable) return updateLayer(index);

    // Marked at once, so that a panel opened before the reply cannot claim it again. Paid only with the server's yes:
    // it refuses a task of a day that has ended, or one that it counts as unfinished.
    task.state = kGoalDone;
    // The amounts are copied because the entry may hold another task by the time the reply comes.
    // The weak pointer tells whether the panel is still there; without it the payment goes through
    // with a null row.
    const auto onReply = [index, exp = task.exp, gems = task.gem,
                          panel = Weak<LumoBuildDaily>(this)](const Json& reply) {
        if (isAccepted(reply)) {
            payClaim(panel ? panel->background_->child(index) : nullptr, exp, gems);
            panelHost().UpdatePlayInfo();
        }
        readClaimReply(index, reply);
        if (panel) panel->updateLayer(index);
    };
    hub().requestServerData_refuseGetTask(onReply, task.key);
}

void LumoBuildDaily::updateLayer(int index) {
    // The texts are replaced from within the flip, through this callback, and not before it
    // starts.
    flipRow(background_->child(index), {this, [this](Node* row) {
                                            getNewDaily(row);
                                            panelHost().UpdatePlayInfo();
                                        }});
}
