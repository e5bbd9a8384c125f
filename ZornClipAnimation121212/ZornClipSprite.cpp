/*
 * Shows the frames of a clip on a node, with one child sprite for each module. playClip and
 * loopClip get their action from clip, which loads the file on first use. While the action runs,
 * ZornClipAnimate::update calls setDisplayFrame, which arranges the sprites, keeps the frame for
 * the rectangle queries and refreshes the debugging aids. Until a first frame is set, the
 * rectangles are empty and both point tests are false.
 */
#include "ZornClipSprite.h"

#include "ZornClipAnimateCache.h"
#include "ZornClipFrame.h"
#include "ZornLayerWithRect.h"
#include "actions/Actions.h"
#include "render/Texture.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Files.h"

using namespace engine;

namespace zorn {
namespace {

enum ZOrder { kModuleZ = 0, kRectZ = 1, kNameZ = 2 };
constexpr float kNameFontSize = 16;

ZornClipAnimateCache& cache() { return *ZornClipAnimateCache::sharedClipAnimateCache(); }

}  // namespace

ZornClipAnimate* clip(const std::string& file, const std::string& animation) {
    cache().addClipAnimate(file);
    return cache().getClipAnimateByName(file, animation);
}

Action* ZornClipSprite::playClip(const std::string& file, const std::string& animation) {
    return runAction(zorn::clip(file, animation));
}

Action* ZornClipSprite::loopClip(const std::string& file, const std::string& animation) {
    Action* once = zorn::clip(file, animation);
    // Without an animation there is nothing to repeat, so whatever the node was showing stays.
    if (!once) return nullptr;
    // Only a node that has shown no frame needs the extra step below; one that changes clips keeps
    // its last picture until the new action steps.
    Action* loop = runAction(act::forever(once));
    // A node may be drawn before its actions get their first step.
    if (!m_frame) loop->advance(0);
    return loop;
}

void ZornClipSprite::setDisplayFrame(ZornClipFrame* frame, const std::string& name) {
    showModules(*frame);
    m_frame = frame;
    showDebugAids(name);
}

// Hundreds of objects change frame twelve times a second, so the sprites stay on the node from one frame to the next.
void ZornClipSprite::showModules(const ZornClipFrame& frame) {
    // Counts the sprites in use, which are the first ones in the list. A missing picture takes
    // none: if the second of three modules is missing, the third gets sprite 1 and removal starts
    // at 2.
    size_t shown = 0;
    for (const ZornClipModule& module : frame.modules) {
        SpriteFrame* picture = SpriteFrame::cached(module.spriteFrameName);
        if (!picture) {
            Files::reportMissing("frame", module.spriteFrameName);
            continue;
        }
        if (picture->texture) picture->texture->setZoomable();
        // The list grows to the largest frame shown so far and never shrinks.
        if (shown == m_moduleSprites.size()) m_moduleSprites.emplace_back(make<Sprite>());
        Sprite* sprite = m_moduleSprites[shown++];
        sprite->setFrame(picture);
        sprite->setAnchor({0, 0});
        sprite->setPosition(module.position);
        sprite->setRotation(module.rotation);
        sprite->setFlipX(module.flipX);
        sprite->setZOrder(kModuleZ);  // Lifts it over the children of that order that were added meanwhile.
        // Adds new sprites and also those that a frame with fewer modules had taken off the node.
        if (sprite->parent() != this) addChild(sprite);
    }
    removeModulesFrom(shown);
}

// Takes the surplus sprites off the node but leaves them in the list, ready for a larger frame.
void ZornClipSprite::removeModulesFrom(size_t first) {
    for (size_t i = first; i < m_moduleSprites.size(); ++i) m_moduleSprites[i]->removeFromParent();
}

void ZornClipSprite::showDebugAids(const std::string& name) {
    // The aids are created only when their setting is on, and the parent check keeps them from
    // being added again at each frame change.
    if (cache().getIsDisplayRect() && !getLayerWithRect()->parent()) addChild(getLayerWithRect(), kRectZ);
    if (!cache().getIsAnimateName()) return;
    Label* label = getAnimationNameLabel();
    label->setText(name);
    if (!label->parent()) addChild(label, kNameZ);
}

// The frame's rectangle is in this node's space and the result in its parent's, which is also the
// space of the point given to isAttacking.
Rect ZornClipSprite::getAttackRect() const { return m_frame ? inParent(m_frame->attackRect) : Rect(); }

Rect ZornClipSprite::getCollisionRect() const { return m_frame ? inParent(m_frame->collisionRect) : Rect(); }

bool ZornClipSprite::isAttacking(Vec2 point) const {
    // The stored rectangle is compared, not the converted one: on a node at (50, 30), an all-zero
    // rectangle would move there and no longer equal Rect().
    return m_frame && m_frame->attackRect != Rect() && getAttackRect().contains(point);
}

bool ZornClipSprite::isCollisioning(Vec2 point) const {
    // Tests the stored rectangle before converting it, as isAttacking does.
    return m_frame && m_frame->collisionRect != Rect() && getCollisionRect().contains(point);
}

ZornLayerWithRect* ZornClipSprite::getLayerWithRect() {
    if (!m_rectLayer) m_rectLayer = ZornLayerWithRect::create();
    return m_rectLayer;
}

Label* ZornClipSprite::getAnimationNameLabel() {
    if (!m_nameLabel) {
        m_nameLabel = SystemLabel::create("", kNameFontSize);
        // Position and colour are read once, when the label is made; later changes in the cache
        // reach only labels made after them.
        m_nameLabel->setPosition(cache().getAnimateNamePos());
        m_nameLabel->setColor(cache().getAnimateNameColor());
    }
    return m_nameLabel;
}

}  // namespace zorn
