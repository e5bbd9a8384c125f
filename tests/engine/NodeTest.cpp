/*
 * Checks the life, drawing order, coordinates, scheduled calls and notifications of nodes in a
 * running scene. The common thread is change in mid-flight: a removed node stays in memory until
 * the frame ends, yet it must get no further scheduled calls. Tests therefore look at the state
 * both before and after frames().
 */
#include "core/Notifications.h"
#include "engine/SceneTest.h"

using namespace engine;

namespace {

using NodeTest = SceneTest;

// Counts its ticks and then runs the hook, which lets a test change the scene from inside a
// scheduled call.
struct Ticker : Node {
    std::function<void()> onTick;
    int ticks = 0;

    void tick() {
        ++ticks;
        if (onTick) onTick();
    }
};

struct Painter : Node {
    Painter(std::string& log, char mark) : log(log), mark(mark) {}
    void draw(Renderer&) override { log += mark; }

    std::string& log;
    char mark;
};

TEST_F(NodeTest, ARemovedNodeLivesToTheEndOfTheFrameAndThenItsWatchersEmpty) {
    Node* panel = addNode();
    const Weak<Node> watched = panel->addChild(make<Node>());
    // The Ref keeps this child alive past its panel, while its sibling, held by a Weak, goes with
    // the panel.
    const Ref<Node> kept = panel->addChild(make<Node>());
    const Callback<void()> reply{watched.get(), [&] { log += "reply"; }};

    panel->removeFromParent();
    // Still reaches its target, because the frame has not ended. The same call after frames(1)
    // does nothing, so the log holds one "reply".
    reply();
    EXPECT_EQ(watched->parent(), panel);

    frames(1);
    reply();
    EXPECT_EQ(log, "reply");
    EXPECT_FALSE(watched);
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST_F(NodeTest, ANodeRemovedWithoutCleanUpResumesOrIsFreed) {
    Node* moved = addNode();
    const Weak<Node> dropped = addNode();
    for (Node* node : {moved, dropped.get()}) {
        node->runAction(act::moveBy(0.1f, {6, 0}));
        // Without the clean-up the action is paused and not stopped. It makes no progress off the
        // scene and goes on once the node is added again.
        node->removeFromParent(false);
    }
    // Must be taken before the next frame, at whose end a node without an owner is freed, as
    // `dropped` shows.
    const Ref<Node> kept = moved;
    frames(20);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(moved->position().x, 0);

    scene->addChild(moved);
    frames(7);
    EXPECT_EQ(moved->position().x, 6);
}

TEST_F(NodeTest, DrawsByZThenByOrderOfAddingWithNegativeZBehind) {
    auto* parent = scene->addChild(make<Painter>(log, 'P'));
    auto* a = parent->addChild(make<Painter>(log, 'a'));
    parent->addChild(make<Painter>(log, 'b'), 999999999);
    parent->addChild(make<Painter>(log, 'c'));
    parent->addChild(make<Painter>(log, 'd'), -1);
    Director::draw(false);
    a->removeFromParent();
    parent->addChild(a);
    Director::draw(false);
    // `d` with its negative z comes before the parent `P`, and `b` last with the highest z. Adding
    // `a` again puts it behind `c`, its equal in z.
    EXPECT_EQ(log,
              "dPacb"
              "dPcab");
}

TEST_F(NodeTest, ConvertsPointsThroughAnchorScaleAndRotation) {
    auto* layer = scene->addChild(make<Layer>());
    layer->setScale(0.5f);
    // The layer shrinks about its middle: half of 800 by 480 is 400 by 240, which leaves margins
    // of 200 and 120.
    EXPECT_EQ(layer->windowBox(), Rect(200, 120, 400, 240));

    Node* child = layer->addAt(make<Node>(), {400, 240});
    child->setSize({100, 20});
    child->setAnchor({0.5f, 0.5f});
    child->setRotation(90);
    // The point lies 50 to the right of the anchor. A clockwise quarter turn makes that 50 down,
    // and the layer's scale halves it: 240 - 25 = 215.
    EXPECT_LT(distance(child->toWindowSpace({100, 10}), {400, 215}), 1e-3f);
    EXPECT_TRUE(child->containsWindowPoint({400, 220}));
    // Would be inside if the box were not turned, since it would then reach from 375 to 425 in x.
    EXPECT_FALSE(child->containsWindowPoint({420, 240}));
}

TEST_F(NodeTest, AScheduledCallWaitsForTheSceneAndKeepsOneEntry) {
    const Ref<Ticker> ticker = make<Ticker>();
    ticker->schedule(&Ticker::tick);
    // Replaces the entry of the line before, so the interval is 0.1 s and not every frame. The 600
    // frames on the scene make 10 s and thus 100 ticks; the 30 frames before it count for nothing.
    ticker->schedule(&Ticker::tick, 0.1f);
    frames(30);
    scene->addChild(ticker.get());
    frames(5);
    EXPECT_EQ(ticker->ticks, 0);
    frames(595);
    EXPECT_EQ(ticker->ticks, 100);

    // 500 s would be worth 5000 ticks; the test allows at most two more.
    Director::step(500);  // time away is not caught up
    frames(1);
    EXPECT_LE(ticker->ticks, 102);
}

TEST_F(NodeTest, AScheduledCallMayClearTheSceneAndReplaceItTwice) {
    auto* first = scene->addChild(make<Ticker>());
    auto* second = scene->addChild(make<Ticker>());
    first->schedule(&Ticker::tick);
    second->schedule(&Ticker::tick);
    second->onTick = [] { FAIL() << "ticked after its clean-up"; };
    Scene* last = nullptr;
    // Runs inside the pass over scheduled calls and removes both tickers, so `second` must be
    // skipped although its turn was due. The change of scene waits until the call is over, and the
    // later of the two requests wins.
    first->onTick = [&] {
        scene->removeAllChildren();
        Director::showScene(make<Scene>());
        Director::showScene(last = make<Scene>());
        EXPECT_EQ(Director::runningScene(), scene);
    };
    frames(2);
    EXPECT_EQ(Director::runningScene(), last);
}

TEST_F(NodeTest, ObserversMayComeAndGoDuringAPost) {
    Node *a = addNode(), *b = addNode(), *c = addNode();
    // The handler removes its own entry while it runs, so the post must not lose the callback
    // under its feet. `b` is gone before its turn, and `c`, who joins during the post, hears only
    // the next one.
    Notifications::observe("event", {a, [&] {
                                         log += 'a';
                                         Notifications::removeAll();
                                         Notifications::observe("event", {c, [&] { log += 'c'; }});
                                     }});
    Notifications::observe("event", {b, [&] { log += 'b'; }});
    Notifications::post("event");
    Notifications::post("event");
    // An observer that has been freed is passed over, without having been taken off the list.
    c->removeFromParent();
    frames(1);
    Notifications::post("event");
    EXPECT_EQ(log, "ac");
}

}  // namespace
