// Sorts touches into pinches, pans, drags and taps, and handles those of the town.
#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "map/GLNode.h"
#include "map/TileMapLayer.h"
#include "sprite/SpriteBackGround.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

/// A finger that strays no further than this on either axis is still a tap.
constexpr float kTapSlack = 28;

// The first object in the hub's list order that covers the point wins; over bare ground the result
// is null, which tap() takes as a wish to deselect.
TileMapSprite* objectAt(Vec2 point) {
    const SpriteList& objects = hub().allSpriteVector;
    const auto found = std::ranges::find_if(
        objects, [=](const TileMapSprite* object) { return TileMapLayer::checkIsSelectSprite(object, point); });
    return found != objects.end() ? *found : nullptr;
}

/// The hub puts the building back on its saved place and in its depth order.
void clearSelection() {
    hub().setTouchSprite(nullptr);
    hub().sendMsgPopBuilderMenu(nullptr);
}

}  // namespace

void TileMapLayer::touchesBegan(TouchSet touches) {
    // Only a lone finger sets touchPoint_, the start from which touchesMoved() measures how far it
    // has strayed.
    if (touches.size() != 1) return;
    touchPoint_ = touches[0].location;
    isAttack() ? TouchesBeganAtEnemy(touches[0]) : TouchesBeganAtHome(touches[0]);
}

void TileMapLayer::touchesMoved(TouchSet touches) {
    if (touches.size() == 2 && !isHoldDropping_) return pinch(touches[0], touches[1]);
    // isPinching_ outlasts the second finger: it is cleared when touches end or are cancelled, so
    // the finger left over from a pinch neither pans nor drags.
    if (touches.size() != 1 || isPinching_) return;

    const Touch& touch = touches[0];
    const Vec2 strayed = touch.location - touchPoint_;
    // The distance runs from where the finger came down, not from the last move, and each axis
    // counts alone: (28, 28) is still a tap, (29, 0) is a move.
    if (std::abs(strayed.x) <= kTapSlack && std::abs(strayed.y) <= kTapSlack) return;
    if (isAttack()) return TouchesMovedAtEnemy(touch);
    hub().getGamePlace() == GamePlace::Home ? TouchesMovedAtHome(touch) : TouchesMovedAtFriend(touch);
}

void TileMapLayer::touchesEnded(TouchSet touches) {
    isHolding_ = false;
    // The end of a pinch must not count as a tap. The exchange clears the flag for the next
    // gesture at the same time.
    if (std::exchange(isPinching_, false)) return;
    if (touches.size() == 1) {
        // A pan ends in a fling and skips the handlers below, so moving the map leaves the
        // selection alone.
        if (isPanned_) {
            fling(touches[0]);
        } else {
            isAttack() ? TouchesEndedAtEnemy(touches[0]) : TouchesEndedAtHome(touches[0]);
        }
    }
    isPanned_ = false;
}

void TileMapLayer::touchesCancelled(TouchSet) {
    isDragging_ = isPinching_ = isHolding_ = false;
    // A new building has no place to go back to.
    const TileMapSprite* selected = hub().getTouchSprite();
    if (selected && !selected->isBeingPlaced()) clearSelection();
}

// The hit test works on tiles, not on the picture: the point counts if its tile lies in the square
// that starts at the object's current tile.
bool TileMapLayer::checkIsSelectSprite(const TileMapSprite* sprite, Vec2 point) {
    const SpriteModel* model = sprite->getSpriteModel();
    return tiles::covers(model->builder_clacMN(), model->builder_queryTileWidth(), tiles::at(point));
}

// True if one tile under the selection is unbuildable or taken. Tiles of its saved place are
// exempt, or a building could never be shifted by less than its own width: a 3x3 one moved by one
// tile has 6 of its 9 tiles exempt and 3 tested. A new building has side 0, so nothing is exempt.
// Without a selection the answer is false.
bool TileMapLayer::checkTouchSpriteIsCollison() {
    const TileMapSprite* selected = hub().getTouchSprite();
    if (!selected) return false;
    const SpriteModel* model = selected->getSpriteModel();
    const Tile home = model->builder_clacSaveMN();
    const int homeSide = selected->isBeingPlaced() ? 0 : model->builder_queryTileWidth();
    return std::ranges::any_of(model->builder_getCollisionMN(), [&](Tile tile) {
        return !tiles::covers(home, homeSide, tile) && (!tiles::isBuildable(tile) || hub().cellAt(tile) != kCellFree);
    });
}

void TileMapLayer::showWhetherItFits(TileMapSprite* selected) {
    selected->updateBackGround(checkTouchSpriteIsCollison() ? PlateState::Collision : PlateState::NoCollision);
}

void TileMapLayer::TouchesBeganAtHome(const Touch& touch) {
    isPanned_ = false;
    TileMapSprite* selected = hub().getTouchSprite();
    const Vec2 point = groundPoint(touch.location);
    isDragging_ = selected && checkIsSelectSprite(selected, point);
    // With nothing selected, a finger on the map halts whatever movement the map node is still
    // running.
    if (!selected) mapNode_->stopAllActions();
    if (!isDragging_) return;

    selected->setZOrder(kLiftedZ);
    // Keeps the distance between finger and building, so that it does not jump when grabbed. With
    // position (500, 300), anchor offset (0, 40) and point (480, 250) the offset is (20, 10); a
    // finger at (530, 250) then asks for (550, 260), exactly 50 further right than at the start.
    grabOffset_ = selected->position() - selected->getSpriteModel()->builder_clacAnchorOffset() - point;
}

void TileMapLayer::TouchesMovedAtHome(const Touch& touch) {
    TileMapSprite* selected = hub().getTouchSprite();
    if (!isDragging_ || !selected || !isCouldMoveSprite_) return pan(touch);
    // A grabbed "block" swallows the move: it stays put and the map does not pan either.
    if (selected->getSpriteModelType() == "block") return;

    const Vec2 before = selected->position();
    selected->getSpriteModel()->builder_setXYWithTouchXY(groundPoint(touch.location) + grabOffset_);
    // The tile check is repeated only when the building has really changed position, not on every
    // move of the finger.
    if (selected->position() != before) showWhetherItFits(selected);
}

// In a friend's town a grabbed building holds the map still but cannot be moved.
void TileMapLayer::TouchesMovedAtFriend(const Touch& touch) {
    if (!isDragging_ || !hub().getTouchSprite()) pan(touch);
}

void TileMapLayer::TouchesEndedAtHome(const Touch& touch) {
    const TileMapSprite* selected = hub().getTouchSprite();
    const bool wasDragging = std::exchange(isDragging_, false);
    // A new building stays afloat when the finger lifts; neither putDown() nor tap() may settle or
    // deselect it.
    if (selected && selected->isBeingPlaced()) return;
    // A touch that began on the selected building counts as a drag even if it never moved.
    // putDown() then finds the building unmoved and deselects it.
    if (wasDragging) {
        putDown();
    } else if (isCouldTouchSprite_) {
        tap(groundPoint(touch.location));
    }
}

void TileMapLayer::putDown() {
    // The selection ends by itself when the building's countdown does.
    TileMapSprite* building = hub().getTouchSprite();
    // On a bad place the building stays selected where it is, to be dragged on or sent back by a
    // tap elsewhere.
    if (!building || checkTouchSpriteIsCollison()) return;
    SpriteModel* model = building->getSpriteModel();
    if (!model->builder_isMoved()) return clearSelection();

    building->reorder();
    // Must come before builder_saveXY(), which replaces the saved place: until then the model
    // still knows both the old tile and the new one.
    building->moveBuilder();
    overlay_->showRect();
    building->updateBackGround(PlateState::Normal);
    model->builder_saveXY();
    building->playPutdownEffect();
}

void TileMapLayer::tap(Vec2 point) {
    TileMapSprite* tapped = objectAt(point);
    TileMapSprite* selected = hub().getTouchSprite();
    // A building left on a bad place goes home before the tap is acted on. The check is false
    // without a selection, so `selected` is not null here.
    if (checkTouchSpriteIsCollison()) {
        selected->getSpriteModel()->builder_restoreXY();
        selected->updateBackGround(PlateState::Normal);
    }

    if (!tapped || tapped == selected) {
        clearSelection();
    } else if (tapped->isGainable()) {
        // Collecting leaves the selection as it was and skips the tombs.
        return tapped->gainResource();
    } else if (hub().getIstutoral() && !tutorial().reachTarget(tapped)) {
        return;
    } else {
        select(tapped);
    }
    // Reached after selecting as well as deselecting, but only in the player's own town.
    if (hasTombs_ && hub().getGamePlace() == GamePlace::Home) checkTomb(point);
}

void TileMapLayer::select(TileMapSprite* building) {
    hub().setTouchSprite(building);
    building->playClickEffect();
    building->showNameNode();
    building->pulse();
    hub().sendMsgPopBuilderMenu(building);
    building->setZOrder(kLiftedZ);
}
