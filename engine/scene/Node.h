#pragma once

#include <initializer_list>
#include <vector>

#include "core/Geometry.h"
#include "core/Timers.h"
#include "input/Touch.h"

namespace engine {

class Action;
class Renderer;

inline constexpr int kNoTag = -1;

/// One element of a scene. It owns its children, places them from its own lower left corner and draws them by z-order
/// and then in the order added, those below zero behind itself. Its actions, scheduled calls and touch listening run
/// only while it is in the running scene; what is set up earlier waits.
class Node : public Object {
public:
    Node();
    ~Node() override;
    /// For create<T>(). Subclasses hide it with their own, with any arguments.
    bool init() { return true; }

    // ---- Place and look ----

    /// Where the anchor lies in the parent.
    Vec2 position() const { return position_; }
    virtual void setPosition(Vec2 position);
    void setX(float x) { setPosition({x, position_.y}); }
    void setY(float y) { setPosition({position_.x, y}); }
    /// As fractions of the size; the node is placed, scaled and rotated by it.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    /// Place the node by its lower left corner, as layers are; it still scales about its anchor.
    void setPlacedByCorner(bool byCorner);
    /// The content size, which ignores scale.
    Size size() const { return size_; }
    float width() const { return size_.width; }
    float height() const { return size_.height; }
    virtual void setSize(Size size);
    float scale() const { return scale_.x; }
    float scaleX() const { return scale_.x; }
    float scaleY() const { return scale_.y; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float x, float y);
    void setScaleX(float x) { setScale(x, scale_.y); }
    void setScaleY(float y) { setScale(scale_.x, y); }
    /// Degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees);
    /// Degrees about the vertical axis through the anchor.
    void setTurn(float degrees);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    /// Visible, and so are all its ancestors.
    bool isShown() const;
    /// Tint and opacity do not pass to children, except in menus and their items.
    Color color() const { return color_.withAlpha(255); }
    virtual void setColor(Color color) { color_ = color.withAlpha(color_.a); }
    int opacity() const { return color_.a; }
    virtual void setOpacity(int opacity);

    // ---- Spaces ----

    const Transform& toParent() const;
    Transform toWindow() const;
    Vec2 toWindowSpace(Vec2 local) const { return toWindow().apply(local); }
    Vec2 toNodeSpace(Vec2 window) const { return toWindow().inverse().apply(window); }
    /// The content box in the parent's space, and in the window's.
    Rect boundingBox() const { return toParent().apply(Rect({}, size_)); }
    Rect windowBox() const { return toWindow().apply(Rect({}, size_)); }
    bool containsWindowPoint(Vec2 window) const { return Rect({}, size_).contains(toNodeSpace(window)); }

    // ---- The tree ----

    Node* parent() const { return parent_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int zOrder() const { return z_; }
    /// Also moves the node behind its equals in the order of adding. The parent sorts before it next draws.
    void setZOrder(int z);

    /// These give the child back. Without a z or a tag it keeps its own; null is ignored; an old parent loses it.
    template <class T>
    T* addChild(T* child) {
        attach(child);
        return child;
    }
    template <class T>
    T* addChild(T* child, int z) {
        if (child) child->setZOrder(z);
        return addChild(child);
    }
    template <class T>
    T* addChild(T* child, int z, int tag) {
        if (child) child->setTag(tag);
        return addChild(child, z);
    }
    /// Adds the child at a position: `addAt(icon, {40, 12})`, or `addAt(icon, size().at(0.5f, 0.8f), z, tag)`.
    template <class T, class... ZAndTag>
    T* addAt(T* child, Vec2 position, ZAndTag... zAndTag) {
        if (child) child->setPosition(position);
        return addChild(child, zAndTag...);
    }

    /// Clean-up stops the actions and scheduled calls of the whole subtree; without it they only pause.
    void removeFromParent(bool cleanUp = true);
    void removeChild(Node* child, bool cleanUp = true);
    void removeChildByTag(int tag, bool cleanUp = true) { removeChild(child(tag), cleanUp); }
    void removeAllChildren(bool cleanUp = true);

    /// The first direct child with the tag, or null; null too when it is not a T.
    Node* child(int tag) const;
    template <class T>
    T* child(int tag) const {
        return dynamic_cast<T*>(child(tag));
    }
    /// Follows a path of tags down the tree: `find<Label>({0, 2, 1})`.
    Node* find(std::initializer_list<int> tags) const;
    template <class T>
    T* find(std::initializer_list<int> tags) const {
        return dynamic_cast<T*>(find(tags));
    }
    /// In the order of the last sort, later additions at the end. Copy it to add or remove while walking it.
    const std::vector<Ref<Node>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    void sortChildren();

    // ---- Life in a scene ----

    bool isRunning() const { return running_; }
    /// An override calls its base. A parent enters before its children.
    virtual void onEnter();
    /// After the whole scene, or the whole subtree that was added, has entered.
    virtual void onEnterFinished();
    virtual void onExit();
    virtual void cleanUp();

    /// Draws the node and its children. An override may wrap it in a clip, or draw chosen children with drawChild.
    virtual void visit(Renderer& renderer);
    /// Draws the node's own picture, in its own space.
    virtual void draw(Renderer&) {}
    /// The window rectangle, in design points, to which the node and its children are cut. Touches are never cut.
    void setClip(const Rect& window);
    /// Where this node cuts its subtree off, for tools that need to know what can be seen.
    virtual const Rect* clip() const;

    // ---- Actions and scheduled calls ----

    /// The first step comes with the next frame. Null is ignored.
    Action* runAction(Action* action);
    Action* runAction(Action* action, int tag);
    Action* actionByTag(int tag) const;
    void stopAction(Action* action);
    void stopActionByTag(int tag) { stopAction(actionByTag(tag)); }
    /// Leaves the children's actions alone.
    void stopAllActions();
    int runningActionCount() const { return static_cast<int>(actions_.size()); }

    /// `schedule(&Clock::update, 1.0f)`; see Timers. An interval of 0 is every frame.
    template <class T, class Function>
    void schedule(Function T::*method, float interval = 0) {
        timers_.every(interval, static_cast<T*>(this), method);
    }
    template <class T, class Function>
    void scheduleOnce(Function T::*method, float delay) {
        timers_.once(delay, static_cast<T*>(this), method);
    }
    template <class Method>
    void unschedule(Method method) {
        timers_.cancel(method);
    }
    void unscheduleAll() { timers_.cancelAll(); }

    // ---- Touches; see TouchDispatcher ----

    bool isTouchEnabled() const { return touchEnabled_; }
    /// A node gets touch sets, unless it has been given a priority.
    void setTouchEnabled(bool enabled);
    /// Makes the node a targeted listener, whether its touch is on yet or not.
    void setTouchPriority(int priority, Swallow swallow = Swallow::Yes);
    /// setTouchPriority, and touch on.
    void listenForTouches(int priority, Swallow swallow);

    /// Targeted. True claims the touch.
    virtual bool touchBegan(const Touch&) { return false; }
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled(const Touch&) {}

    virtual void touchesBegan(TouchSet) {}
    virtual void touchesMoved(TouchSet) {}
    virtual void touchesEnded(TouchSet) {}
    virtual void touchesCancelled(TouchSet) {}

    /// While set, the node is drawn through the effect.
    struct Effect : Object {
        virtual void draw(Node& node, Renderer& renderer) = 0;
    };
    void setEffect(Effect* effect) { effect_ = effect; }

    /// Draws a node in the renderer's current space: its transform, effect and clip around visit().
    static void drawChild(Node& node, Renderer& renderer);

protected:
    /// Tint and opacity in one, for drawing.
    Color drawColor() const { return color_; }
    /// The node has stopped listening, or changed its priority, and will not hear the end of a touch that it holds.
    virtual void onTouchesLost() {}

private:
    void attach(Node* child);
    void detach(Node* child, bool cleanUp);
    void updateTouchListening();

    Vec2 position_, anchor_, scale_{1, 1};
    Size size_;
    float rotation_ = 0, turnScale_ = 1;
    Color color_;
    int tag_ = kNoTag, z_ = 0, touchPriority_ = 0;
    unsigned long long arrival_ = 0;
    bool visible_ = true, placedByCorner_ = false, running_ = false, childrenSorted_ = true, clipped_ = false;
    bool enterFinished_ = false, touchEnabled_ = false, touchTargeted_ = false;
    Swallow swallow_ = Swallow::Yes;
    mutable bool transformKnown_ = false;
    mutable Transform toParent_;
    Rect clip_;

    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    std::vector<Ref<Action>> actions_;
    Timers timers_{true};
    Weak<Effect> effect_;
};

}  // namespace engine
