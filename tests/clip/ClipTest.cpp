/*
 * Checks how clip files are parsed, cached and played, using a small XML text, a sheet with two
 * frames and a picture of one pixel, all provided in memory. The fixture puts one clip sprite into
 * a scene, and the tests either drive an action by hand through shownAt or let the Director
 * advance it. The clip cache is a singleton, so each test has to leave it empty and with its flags
 * off.
 */
#include <gmock/gmock.h>

#include "ZornAbstractLayer.h"
#include "ZornClipAnimateCache.h"
#include "ZornClipFrame.h"
#include "ZornClipSprite.h"
#include "ZornNoTouchLayer.h"
#include "core/Host.h"
#include "input/TouchDispatcher.h"
#include "render/Image.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Files.h"

using namespace engine;
using namespace zorn;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const std::string kFile = "clips/tank.xml";
// The second "fire" holds the odd cases. Its id 0.9 is cut to 0 and the empty id also counts as 0,
// while 7 and -1 lie outside the two frames and are dropped. With the two ids of 1 that leaves A,
// A, B, B.
const std::string kTank = R"(<any>
<plists><name>ignored</name><plist>tank.plist</plist></plists>
<frames>
  <frame>
    <attack>{{-10,0},{20,30}}</attack>
    <sprite><texture>hull</texture><position>{-4,2.5}</position><flipx>true</flipx><rotated>-45.9</rotated></sprite>
    <sprite><texture>unknown</texture></sprite>
    <sprite><texture>gun</texture><flipx>TRUE</flipx></sprite>
    <name>A</name>
  </frame>
  <frame><name>B</name><collision>{{0,0},{1,1}}</collision><sprite><texture>gun</texture></sprite></frame>
</frames>
<actions>
  <action><name>fire</name><id>1</id></action>
  <action><name>fire</name><id>0.9</id><id/><id>7</id><id>-1</id><id>1</id><id>1</id></action>
  <action><name>nothing</name></action>
</actions></any>)";

struct Alerts : Host {
    void showAlert(const std::string&, const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class ClipTest : public testing::Test {
protected:
    ClipTest() {
        const std::string frame = "<dict><key>rect</key><string>{{0,0},{1,1}}</string></dict>";
        Files::provide("clips/tank.png", Image{1, 1, {255, 255, 255, 255}}.encodePng());
        Files::provide(
            "clips/tank.plist",
            "<plist><dict><key>texture</key><string>tank.png</string><key>frames</key><dict><key>hull</key>" + frame +
                "<key>gun</key>" + frame + "</dict></dict></plist>");
        Files::provide(kFile, kTank);
        // The host is a member of this fixture, so the destructor has to uninstall it before the
        // member goes.
        Host::install(&alerts);
        Director::showScene(scene);
        Director::step(0);
    }
    ~ClipTest() override {
        cache.removeClipAnimateAll();
        Host::install(nullptr);
    }

    /// The name of the frame that an action shows at that point.
    std::string shownAt(Action* action, float progress) {
        action->start(tank);
        action->update(progress);
        return tank->displayedFrame()->name;
    }
    /// The tank's children in drawing order, sprites by their picture.
    std::vector<std::string> children() {
        // Sorting first matters because the list is read directly, without a draw that would put
        // it in order.
        tank->sortChildren();
        std::vector<std::string> names;
        for (Node* child : tank->children()) {
            const auto* sprite = dynamic_cast<Sprite*>(child);
            names.push_back(sprite ? sprite->frame()->name : "other");
        }
        return names;
    }

    Alerts alerts;
    ZornClipAnimateCache& cache = *ZornClipAnimateCache::sharedClipAnimateCache();
    // Must be declared before tank, whose initializer already adds a child to it; the scene then
    // owns the sprite and tank is a plain pointer.
    Ref<Scene> scene = make<Scene>();
    ZornClipSprite* tank = scene->addChild(ZornClipSprite::clipSprite());
};

TEST_F(ClipTest, TheLaterOfTwoNamesWinsAndBadIndexesAreSkipped) {
    Action* fire = clip(kFile, "fire");
    EXPECT_FLOAT_EQ(fire->duration(), 4 * 0.082f);
    // Four frames share the progress evenly: 0.49 * 4 = 1.96 is still index 1, an A, while 0.5 * 4
    // = 2 is the first B. Progress 1 stays on the last frame instead of running past it.
    EXPECT_EQ(shownAt(fire, 0.49f), "A");
    EXPECT_EQ(shownAt(fire, 0.5f), "B");
    EXPECT_EQ(shownAt(fire, 1), "B");
    EXPECT_EQ(shownAt(fire->reversed(), 1), "A");
    EXPECT_EQ(shownAt(clip(kFile, "nothing"), 1), "A");
    // By position the first "fire" can still be reached, although its name now leads to the
    // second; its single id is 1, hence B.
    EXPECT_EQ(shownAt(cache.getClipAnimateById(kFile, 0), 0), "B");
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(ClipTest, ModulesArePlacedReusedAndKeptAboveEarlierChildren) {
    Action* fire = clip(kFile, "fire");
    shownAt(fire, 0);
    // The sprite with the unknown texture is left out, as the sheet has no such frame.
    ASSERT_THAT(children(), ElementsAre("hull", "gun"));
    const auto* hull = static_cast<Sprite*>(tank->children()[0].get());
    const auto* gun = static_cast<Sprite*>(tank->children()[1].get());
    EXPECT_EQ(hull->position(), Vec2(-4, 2.5));
    EXPECT_EQ(hull->anchor(), Vec2());
    // The fraction of -45.9 is cut off, not rounded. The flip of the gun below stays off because
    // only lowercase "true" counts.
    EXPECT_EQ(hull->rotation(), -45);
    EXPECT_TRUE(hull->isFlippedX());
    EXPECT_FALSE(gun->isFlippedX());

    tank->addChild(make<Node>());
    // 0.3 * 4 = 1.2 is index 1, which is A again, so the modules are not moved above the new
    // child.
    shownAt(fire, 0.3f);
    EXPECT_THAT(children(), ElementsAre("hull", "gun", "other")) << "the same frame is not shown again";
    shownAt(fire, 1);
    EXPECT_THAT(children(), ElementsAre("other", "gun"));
    // The hull is no longer a child in frame B, but the sprite is kept for reuse and its flip is
    // reset. That is why the old pointers can still be compared here.
    EXPECT_FALSE(hull->isFlippedX());
    shownAt(fire, 0);
    EXPECT_THAT(children(), ElementsAre("other", "hull", "gun"));
    EXPECT_EQ(tank->children()[2].get(), gun);
}

TEST_F(ClipTest, LoopsAtTwelveFramesASecond) {
    tank->loopClip(kFile, "fire");
    std::string shown;
    Director::step(0);
    // Moves the clock to about the middle of a frame, so that rounding cannot tip a sample over a
    // boundary. The samples fall at 0.04, 0.122, 0.204 and 0.286 seconds; the fifth, at 0.368, is
    // past the length of 0.328 and starts the loop again.
    Director::step(0.04f);
    for (int i = 0; i < 8; ++i, Director::step(0.082f)) shown += tank->displayedFrame()->name;
    EXPECT_EQ(shown, "AABBAABB");
}

TEST_F(ClipTest, RectanglesMoveWithTheNodeAndIncludeTheirEdges) {
    tank->setPosition({100, 50});
    EXPECT_EQ(tank->getAttackRect(), Rect());
    shownAt(clip(kFile, "fire"), 0);
    // The offset (-10, 0) is added to the position (100, 50). With the size 20 by 30 the far
    // corner is (110, 80), which still counts as a hit.
    EXPECT_EQ(tank->getAttackRect(), Rect(90, 50, 20, 30));
    EXPECT_TRUE(tank->isAttacking({110, 80}));
    EXPECT_FALSE(tank->isAttacking({111, 80}));
    EXPECT_FALSE(tank->isCollisioning({100, 50}));
}

TEST_F(ClipTest, DebuggingAidsAreAddedOnce) {
    cache.setIsDisplayRect(true);
    cache.setIsAnimateName(true);
    // Two different frames are shown, so an aid added per frame would appear twice among the
    // children.
    for (const float progress : {0.0f, 1.0f}) shownAt(clip(kFile, "fire"), progress);
    cache.setIsDisplayRect(false);
    cache.setIsAnimateName(false);
    EXPECT_THAT(children(), ElementsAre("gun", "other", "other"));
    EXPECT_EQ(tank->getAnimationNameLabel()->text(), "fire");
}

TEST_F(ClipTest, ASheetStaysWhileAnyFileUsesIt) {
    Files::provide("clips/twin.xml", kTank);
    cache.addClipAnimate(kFile);
    cache.addClipAnimate("clips/twin.xml");
    // The twin names the same sheet, so its frames must outlive the removal of the first file.
    cache.removeClipAnimateByFileName(kFile);
    EXPECT_TRUE(SpriteFrame::cached("hull"));
    cache.removeClipAnimateByFileName("clips/twin.xml");
    EXPECT_FALSE(SpriteFrame::cached("hull"));
    EXPECT_TRUE(clip(kFile, "fire"));
    EXPECT_TRUE(SpriteFrame::cached("hull"));
}

TEST_F(ClipTest, WhatIsMissingShowsABoxAndPlaysNothing) {
    cache.addClipAnimate(kFile);
    cache.addClipAnimate("absent.xml");
    EXPECT_TRUE(alerts.texts.empty());
    EXPECT_FALSE(tank->loopClip("clips/./tank.xml", "fire")) << "only the first spelling finds it";
    EXPECT_FALSE(cache.getClipAnimateById("absent.xml", 0));
    EXPECT_FALSE(ZornClipAnimate::actionWithClipAnimation(nullptr));
    Files::provide("stray.xml", "<a><attack>1</attack><id>1</id><frame><texture>x</texture></frame></a>");
    cache.addClipAnimate("stray.xml");
    // One box for each failed call, in order: the two lookups, the null animation, then the three
    // stray elements. An attack needs an open frame, an id an open action and a texture an open
    // sprite. Adding the absent file raised no box by itself; only the lookup does.
    EXPECT_THAT(alerts.texts, ElementsAre(HasSubstr("ZornClipAnimateCache.cpp function:getClipAnimateByName line:"),
                                          HasSubstr("getClipAnimateById"), HasSubstr("initWithClipAnimation"),
                                          HasSubstr("getCurrentFrame"), HasSubstr("getCurrentAction"),
                                          HasSubstr("getCurrentSprite")));
}

TEST_F(ClipTest, ACutFileGivesWhatWasRead) {
    // The search does not stop at "<actions>", since its s stands where the bracket should be.
    // Once this first tag is complete, action 0 exists, even if it has no ids yet.
    const size_t firstAnimation = kTank.find("<action>") + std::string("<action>").size();
    for (size_t length = 0; length < kTank.size(); ++length) {
        Files::provide(kFile, kTank.substr(0, length));
        cache.addClipAnimate(kFile);
        Action* action = cache.getClipAnimateById(kFile, 0);
        EXPECT_EQ(action != nullptr, length >= firstAnimation) << length;
        // For the shorter cuts the action is null, so this also checks that running nothing is
        // harmless.
        tank->runAction(action);
        Director::step(0.1f);
        cache.removeClipAnimateByFileName(kFile);
    }
}

struct BlockedLayer : ZornAbstractLayer {
    BlockedLayer() {
        m_touchBlocker = addChild(create<ZornNoTouchLayer>());
        listenForTouches(-999, Swallow::Yes);
    }
    // Counts the touch and claims it, as the incremented counter is above zero.
    bool touchBegan(const Touch&) override { return ++touches > 0; }
    int touches = 0;
};

TEST_F(ClipTest, ATouchBlockerGoesAfterHalfASecond) {
    const auto* layer = scene->addChild(make<BlockedLayer>());
    // The touches come after 0.2, 0.4, 0.6 and 0.8 seconds of stepping, and only the last one
    // reaches the layer. Each finger is lifted again so that the next round begins a new touch.
    for (const int expected : {0, 0, 0, 1}) {
        Director::step(0.2f);
        const TouchDispatcher::Finger finger[] = {{0, {10, 10}}};
        TouchDispatcher::dispatch(TouchDispatcher::Phase::Began, finger);
        TouchDispatcher::dispatch(TouchDispatcher::Phase::Ended, finger);
        EXPECT_EQ(layer->touches, expected);
    }
}

}  // namespace
