/*
 * Runs the scrolling list of missions: shows the levels reached with their stars, keeps one
 * selected level, and starts it with an attack button placed beneath its row. Rows and touches
 * both go through select, which alone changes the selection and keeps the row's look and the
 * attack button in step with it. Touches on the layer clear the selection, drag the list and let
 * it glide on. During a tutorial script the layer takes no touches, so the list stays put and the
 * tutorial level stays selected.
 */
#include "economy/shop/LumoBuildTollgateleft.h"

#include <algorithm>

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "render/Texture.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr int kLevelCount = 51, kTutorialLevel = 0;
constexpr Vec2 kStarPlaces[] = {{0.14f, 0.72f}, {0.5f, 0.86f}, {0.86f, 0.72f}};
constexpr int kMaxStars = std::size(kStarPlaces);

constexpr int kTouchPriority = 10;
constexpr float kContentLength = 2870;
/// In fractions of the window: where the list ends, and how far it can be pulled past its ends.
constexpr float kListWidth = 0.552f, kOverdrag = 0.1f;
constexpr float kFlingSteps = 12, kFlingTime = 0.4f;

}  // namespace

LayoutPanel::Bindings LumoBuildTollgateleft::bindings() {
    return {selector("OnMenuAttackClicked", &LumoBuildTollgateleft::OnMenuAttackClicked),
            member("pMenuAttack", rowMenu_)};
}

// Does nothing if the layout supplied no row menu, since the later steps use it unchecked.
void LumoBuildTollgateleft::setUp() {
    if (!rowMenu_) return;
    reset();
    if (!tutorial().isScriptRunning) listenForTouches(kTouchPriority, Swallow::Yes);
}

void LumoBuildTollgateleft::reset() {
    if (hub().getDevice_platform() == kWidePhonePlatform) {
        for (Node* level : rowMenu_->children()) level->setX(level->position().x * 0.845f);
    }
    showProgress();
    attackMenu_ = addChild(Menu::create({ImageItem::create("attack_button_0.png", "attack_button_1.png",
                                                           {this, &LumoBuildTollgateleft::OnMenuAttack})}));

    const bool inTutorial = tutorial().isScriptRunning;
    select(inTutorial ? kTutorialLevel : kNoLevel);
    // Must follow showProgress, which sets the visibility of each row, this one included.
    if (!inTutorial) row(kTutorialLevel)->setVisible(false);
    tutorial().exctrueScript("level_fight");
}

void LumoBuildTollgateleft::showProgress() {
    const Json reached = hub().getMissionDataCache().asArray();
    // Starts from zero so that the total is counted afresh. The tutorial level's stars count too,
    // though its row is hidden outside the tutorial.
    nowlevelstar = 0;
    for (int level = 0; level < kLevelCount; ++level) {
        row(level)->setVisible(level < reached.size());
        // A level has a few stars at most, whatever the reply says.
        const int stars = std::clamp(reached[level].asInt(), 0, kMaxStars);
        nowlevelstar += stars;
        for (int star = 0; star < stars; ++star) {
            addPicture(row(level), "star.png", kStarPlaces[star].x, kStarPlaces[star].y);
        }
    }
}

// A row's disabled picture is its selected look.
void LumoBuildTollgateleft::select(int level) {
    // The old row is enabled before the new one is disabled, so choosing the same level again
    // still leaves it disabled.
    if (selection_ != kNoLevel) row(selection_)->setEnabled(true);
    selection_ = level;
    attackMenu_->setVisible(level != kNoLevel);
    if (level == kNoLevel) return;

    MenuItem* chosen = row(level);
    chosen->setEnabled(false);
    attackMenu_->setPosition(chosen->position() - Vec2(0, 0.8f * chosen->height()));
}

// True while the selected level has fewer than three stars. It reads selection_, so a level must
// be selected first.
bool LumoBuildTollgateleft::IsSendSkillBooks() const {
    return hub().getMissionDataCache()[selection_].asInt() < kMaxStars;
}

void LumoBuildTollgateleft::OnMenuAttackClicked(Node* sender) {
    if (tutorial().isScriptRunning && sender->tag() != kTutorialLevel) return;
    // Must come before IsSendSkillBooks, which looks at the new selection.
    select(sender->tag());
    hub().setisSendSkillBooks(IsSendSkillBooks());
}

void LumoBuildTollgateleft::OnMenuAttack() {
    // A second finger can clear the selection while the first holds the button.
    if (selection_ == kNoLevel) return;

    Texture::dropUnused();
    hub().setMissionIndex(selection_);
    hub().sendMsgChangeMap(GamePlace::Mission);
}

// Returns true to receive the moves and the end of this touch as well.
bool LumoBuildTollgateleft::touchBegan(const Touch&) {
    select(kNoLevel);
    return true;
}

void LumoBuildTollgateleft::touchMoved(const Touch& touch) {
    const float step = touch.delta().y;
    // Kept for touchEnded: a last step of 10 carries the list 120 further.
    fling_ = kFlingSteps * step;
    if (touch.location.x >= kListWidth * windowSize().width) return;

    dragged_ = true;
    // Stops a glide that is still running, which would pull against the finger.
    stopAllActions();
    const float slack = kOverdrag * windowSize().height;
    setY(std::clamp(position().y + step, -slack, kContentLength + slack));
}

void LumoBuildTollgateleft::touchEnded(const Touch&) {
    // Reads and clears the flag at once, so a plain tap starts no glide.
    if (!std::exchange(dragged_, false)) return;

    // In a window 640 high the list comes to rest between 0 and 2230, so one pulled below 0 slides
    // back.
    const float rest = std::clamp(position().y + fling_, 0.0f, kContentLength - windowSize().height);
    runAction(act::sineOut(act::moveTo(kFlingTime, {position().x, rest})));
}
