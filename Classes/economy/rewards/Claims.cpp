/*
 * Credits a claimed reward to the hub, then lets "+N" labels rise from its row. They hang on the
 * row's parent, so a row that folds meanwhile does not squash them.
 */
#include "economy/rewards/Claims.h"

#include "Engine.h"
#include "data/DataManager.h"

using namespace engine;

namespace {

constexpr float kFoldSeconds = 0.3f;
constexpr Vec2 kApart{50, 0};

void floatGain(Node* parent, Vec2 position, int amount, const char* font) {
    parent->addAt(BitmapLabel::create(fmt::format("+{}", amount), font), position, 1)
        ->runAction(act::sequence({act::moveBy(0.5f, {0, 50}), act::removeSelf()}));
}

}  // namespace

void floatGems(Node* parent, Vec2 position, int gems) { floatGain(parent, position, gems, "fonts/z4.fnt"); }

void payClaim(Node* row, int exp, int gems) {
    hub().addExp(exp);
    hub().AddGem(gems);
    // The credit stands even when the row is gone; just the show is skipped.
    if (!row) return;
    floatGain(row->parent(), row->position() - kApart, exp, "fonts/z2.fnt");
    floatGems(row->parent(), row->position() + kApart, gems);
}

Action* foldRow() { return act::scaleTo(kFoldSeconds, 1, 0.01f); }

void flipRow(Node* row, Callback<void(Node*)> redraw) {
    // The redraw runs while the row is at a hundredth of its height, so the swap of content goes
    // unseen.
    row->runAction(act::sequence({foldRow(), act::call(std::move(redraw)), act::scaleTo(kFoldSeconds, 1, 1)}));
}
