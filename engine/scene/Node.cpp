/*
 * Keeps a tree of nodes and passes transforms, entering and leaving, clean-up and drawing down
 * through it. A child added to a running node enters at once, and a running child exits before it
 * is unlinked. Setters that affect placement only mark the transform as stale, and toParent works
 * it out at the next use. Callbacks may change the tree at many points, so walks over the children
 * use a copy or an index, and flags are tested again after calls.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>

#include "actions/Action.h"
#include "input/TouchDispatcher.h"
#include "render/Renderer.h"

namespace engine {
namespace {

// Grows with each attach and each setZOrder, so among children of equal z the higher number came
// later.
unsigned long long arrivals = 0;

/// Visits the children that the node has now, as long as they stay its own.
template <class Visit>
void forEachChild(Node& node, Visit visit) {
    // A copy, because a visit may add or remove children. One that has moved to another parent is
    // passed over, and one added meanwhile is not visited.
    const std::vector<Node*> children(node.children().begin(), node.children().end());
    for (Node* child : children) {
        if (child->parent() == &node) visit(*child);
    }
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    stopAllActions();
    // A child may be held elsewhere and outlive this node, so it must not keep a pointer to it.
    for (Node* child : children_) child->parent_ = nullptr;
}

// ---- Place and look ----

void Node::setPosition(Vec2 position) {
    position_ = position;
    transformKnown_ = false;
}

void Node::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    transformKnown_ = false;
}

void Node::setPlacedByCorner(bool byCorner) {
    placedByCorner_ = byCorner;
    transformKnown_ = false;
}

void Node::setSize(Size size) {
    size_ = size;
    transformKnown_ = false;
}

void Node::setScale(float x, float y) {
    scale_ = {x, y};
    transformKnown_ = false;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformKnown_ = false;
}

void Node::setTurn(float degrees) {
    // The turn is only a factor on the width: 60 degrees halves it, 90 hides the node, and beyond
    // that it appears mirrored.
    turnScale_ = std::cos(toRadians(degrees));
    transformKnown_ = false;
}

bool Node::isShown() const { return visible_ && (!parent_ || parent_->isShown()); }

// Without the clamp, 300 would wrap round to 44 in eight bits.
void Node::setOpacity(int opacity) { color_.a = static_cast<uint8_t>(std::clamp(opacity, 0, 255)); }

const Transform& Node::toParent() const {
    if (std::exchange(transformKnown_, true)) return toParent_;

    const float cos = rotation_ == 0 ? 1 : std::cos(toRadians(rotation_));
    const float sin = rotation_ == 0 ? 0 : std::sin(toRadians(rotation_));
    const float scaleX = scale_.x * turnScale_;
    toParent_ = {cos * scaleX, -sin * scaleX, sin * scale_.y, cos * scale_.y, 0, 0};

    // The translation is still zero here, so apply gives just the scaled and rotated pivot. For
    // size 100 by 40, anchor at the centre, scale 2 and position (200, 100), the origin is (100,
    // 60), or (150, 80) when placed by the corner.
    const Vec2 pivot = size_.at(anchor_.x, anchor_.y);
    const Vec2 origin = position_ + ((placedByCorner_ ? pivot : Vec2()) - toParent_.apply(pivot));
    toParent_.tx = origin.x;
    toParent_.ty = origin.y;
    return toParent_;
}

Transform Node::toWindow() const { return parent_ ? parent_->toWindow() * toParent() : toParent(); }

// ---- The tree ----

void Node::setZOrder(int z) {
    z_ = z;
    // The new arrival number can change the order even when z stays the same, so the parent is
    // marked in every case.
    arrival_ = ++arrivals;
    if (parent_) parent_->childrenSorted_ = false;
}

void Node::attach(Node* child) {
    if (!child) return;
    // Without clean-up, so that actions and timers go on under the new parent.
    child->removeFromParent(false);
    // In a sorted list the last child has the highest z, so only a lower one needs a sort: after 0
    // and 5, another 5 is in place but a 3 is not.
    if (!children_.empty() && children_.back()->z_ > child->z_) childrenSorted_ = false;
    child->parent_ = this;
    child->arrival_ = ++arrivals;
    children_.emplace_back(child);

    if (!running_) return;
    child->onEnter();
    // The child's onEnter may have taken it out again.
    if (child->running_) child->onEnterFinished();
}

void Node::detach(Node* child, bool cleanUp) {
    // The child exits and cleans up while still linked, so its callbacks can reach the parent.
    if (child->running_) child->onExit();
    if (cleanUp) child->cleanUp();
    if (child->parent_ != this) return;  // its onExit has already moved it
    child->parent_ = nullptr;
    const auto found = std::find(children_.rbegin(), children_.rend(), child);
    // std::next(found).base() is the forward iterator to the element found. Erasing drops this
    // node's reference, so the child is not touched afterwards.
    children_.erase(std::next(found).base());
}

void Node::removeFromParent(bool cleanUp) {
    if (parent_) parent_->detach(this, cleanUp);
}

void Node::removeChild(Node* child, bool cleanUp) {
    if (child && child->parent_ == this) detach(child, cleanUp);
}

void Node::removeAllChildren(bool cleanUp) {
    forEachChild(*this, [&](Node& child) { detach(&child, cleanUp); });
}

Node* Node::child(int tag) const {
    const auto found = std::ranges::find_if(children_, [tag](const Node* child) { return child->tag_ == tag; });
    return found == children_.end() ? nullptr : found->get();
}

Node* Node::find(std::initializer_list<int> tags) const {
    auto* node = const_cast<Node*>(this);
    for (const int tag : tags) node = node ? node->child(tag) : nullptr;
    return node;
}

void Node::sortChildren() {
    if (std::exchange(childrenSorted_, true)) return;
    // Children are nearly in order already, which suits a merge and can drive std::sort to its slow fallback.
    std::stable_sort(children_.begin(), children_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
        // Arrival breaks ties explicitly, because the stable sort alone would leave a node in
        // place after setZOrder with an equal z.
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
}

// ---- Life in a scene ----

void Node::onEnter() {
    // Set before the touch update, which registers only running nodes.
    running_ = true;
    timers_.setPaused(false);
    if (touchEnabled_) updateTouchListening();
    forEachChild(*this, [this](Node& child) {
        // A child added by an override of onEnter may have entered through attach already, and an
        // earlier child may have taken this node out of the scene.
        if (running_ && !child.running_) child.onEnter();
    });
}

void Node::onEnterFinished() {
    enterFinished_ = true;
    forEachChild(*this, [](Node& child) {
        if (child.running_ && !child.enterFinished_) child.onEnterFinished();
    });
}

void Node::onExit() {
    running_ = enterFinished_ = false;
    timers_.setPaused(true);
    if (touchEnabled_) updateTouchListening();
    forEachChild(*this, [](Node& child) {
        if (child.running_) child.onExit();
    });
}

void Node::cleanUp() {
    stopAllActions();
    unscheduleAll();
    forEachChild(*this, [](Node& child) { child.cleanUp(); });
}

// ---- Drawing ----

void Node::drawChild(Node& node, Renderer& renderer) {
    if (!node.visible_) return;
    const Transform outer = renderer.transform();
    renderer.setTransform(outer * node.toParent());
    // The clip is fetched once, so push and pop stay paired even if it is first set during the
    // drawing.
    const Rect* clip = node.clip();
    if (clip) renderer.pushClip(*clip);

    if (node.effect_) {
        node.effect_->draw(node, renderer);
    } else {
        node.visit(renderer);
    }

    if (clip) renderer.popClip();
    renderer.setTransform(outer);
}

void Node::visit(Renderer& renderer) {
    sortChildren();
    // By index: a node may remove itself while it draws.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) drawChild(*children_[i], renderer);
    // draw may change the transform, as a flipped label does, and the children in front must not
    // inherit that.
    const Transform own = renderer.transform();
    draw(renderer);
    renderer.setTransform(own);
    for (; i < children_.size(); ++i) drawChild(*children_[i], renderer);
}

void Node::setClip(const Rect& window) {
    clip_ = window;
    clipped_ = true;
}

const Rect* Node::clip() const { return clipped_ ? &clip_ : nullptr; }

// ---- Actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action has one target at a time, so it is stopped where it ran before.
    if (action->target()) action->target()->stopAction(action);
    actions_.emplace_back(action);
    ActionRunner::add(action, this);
    return action;
}

Action* Node::runAction(Action* action, int tag) {
    if (action) action->setTag(tag);
    return runAction(action);
}

Action* Node::actionByTag(int tag) const {
    const auto found = std::ranges::find_if(actions_, [tag](const Action* action) { return action->tag() == tag; });
    return found == actions_.end() ? nullptr : found->get();
}

void Node::stopAction(Action* action) {
    // Null, which stopActionByTag passes for an unknown tag, matches nothing, and an action of
    // another node is left running.
    if (std::erase(actions_, action) > 0) action->stop();
}

void Node::stopAllActions() {
    // The list is emptied first, so that changes to actions_ during stop() do not disturb the
    // loop, while the old list keeps the actions alive.
    for (Action* action : std::exchange(actions_, {})) action->stop();
}

// ---- Touches ----

void Node::setTouchEnabled(bool enabled) {
    if (std::exchange(touchEnabled_, enabled) != enabled) updateTouchListening();
}

void Node::setTouchPriority(int priority, Swallow swallow) {
    // Registering again would lose the touches now held, so an unchanged setting does nothing.
    if (touchTargeted_ && touchPriority_ == priority && swallow_ == swallow) return;
    touchTargeted_ = true;
    touchPriority_ = priority;
    swallow_ = swallow;
    if (touchEnabled_) updateTouchListening();
}

void Node::listenForTouches(int priority, Swallow swallow) {
    setTouchPriority(priority, swallow);
    setTouchEnabled(true);
}

void Node::updateTouchListening() {
    // Any change registers afresh: the old entry goes first, and a touch in progress is lost even
    // if the node listens again at once.
    if (TouchDispatcher::remove(this)) onTouchesLost();
    if (!running_ || !touchEnabled_) return;
    if (touchTargeted_) {
        TouchDispatcher::addTargeted(this, touchPriority_, swallow_);
    } else {
        TouchDispatcher::addForSets(this);
    }
}

}  // namespace engine
