/*
 * Runs actions on nodes of a live scene and checks where the nodes end up and in which order
 * callbacks write into the shared `log`. Nothing moves until frames() steps the director by
 * sixtieths of a second, so the frame counts are part of what is tested. The expected values take
 * a new action's first frame as time zero: seven frames make 0.1 s and 31 make half a second.
 */
#include "engine/SceneTest.h"

using namespace engine;

namespace {

using ActionTest = SceneTest;

TEST_F(ActionTest, AMoveEndsExactlyAndBeforeADelayOfTheSameLength) {
    Node* node = addNode();
    // Near 1e6 a float moves in steps of 0.0625, so adding up differences could not land on 0.7.
    // The equality holds only if the last step sets the goal itself.
    node->setPosition({0.1f, 1e6f});
    const Vec2 goal{333.3f, 0.7f};
    node->runAction(act::sineOut(act::moveTo(0.1f, goal)));
    // Started after the move and equally long, the delay ends in the same frame. The call then
    // sees the goal only if the move has been updated first.
    scene->runAction(
        act::sequence({act::delay(0.1f), act::call([&] { log = node->position() == goal ? "there" : "short"; })}));
    frames(7);
    EXPECT_EQ(log, "there");
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionTest, NothingRunsInsideTheCallThatStartsIt) {
    scene->runAction(act::call([&] { scene->runAction(note("inner")); }));
    frames(1);
    EXPECT_EQ(log, "");
    frames(1);
    EXPECT_EQ(log, "inner");
}

TEST_F(ActionTest, AStoppedSequenceRunsNoFurtherStep) {
    const std::function<void(Node*)> stoppers[] = {
        [](Node* node) { node->stopAllActions(); },
        [](Node* node) { node->removeFromParent(); },
        [](Node* node) { node->parent()->removeFromParent(); },
        [](Node*) { ActionRunner::stopAll(); },
    };
    for (const auto& stop : stoppers) {
        // The extra parent gives the third stopper something to remove above the node itself.
        Node* node = addNode()->addChild(make<Node>());
        Action* inner = act::together({act::sequence({note("a"), act::call(stop), note("X")}), note("Y")});
        node->runAction(act::forever(act::sequence({inner, note("Z")})));
        frames(3);
    }
    // One "a" for each of the four stoppers: neither the rest of the inner sequence, nor its
    // sibling in `together`, nor another round of `forever` may follow.
    EXPECT_EQ(log, "aaaa");
}

TEST_F(ActionTest, OneActionMayStandSeveralTimesAndRepeat) {
    Node* node = addNode();
    Action* step = act::sequence({act::moveBy(0.05f, {1, 0}), note("s")});
    // The same `step` object runs twice in each of three rounds, so it must start afresh each
    // time. Six runs of 0.05 s take 18 frames, plus the first one at time zero.
    node->runAction(act::repeat(act::sequence({step, step}), 3));
    frames(19);
    EXPECT_EQ(log, "ssssss");
    EXPECT_EQ(node->position().x, 6);

    log.clear();
    // An action without length under `forever` gets one run per frame; looping until time was used
    // up would never return.
    node->runAction(act::forever(note("f")));
    frames(3);
    EXPECT_EQ(log, "fff");
}

TEST_F(ActionTest, ShakesThatOverlapEachOtherAndAPanDoNotDrift) {
    Node* map = addNode();
    map->runAction(act::thereAndBack(act::moveBy(0.1f, {0, 10})));
    frames(4);
    map->runAction(act::thereAndBack(act::moveBy(0.1f, {0, 10})));
    frames(4);
    // The jump comes while both shakes are still under way. It survives only if they add their
    // differences to the current position instead of writing back a remembered one.
    map->setPosition(map->position() + Vec2(50, 50));
    frames(20);
    EXPECT_LT(distance(map->position(), {50, 50}), 1e-3f);
}

TEST_F(ActionTest, APulseAlwaysComesHomeToExactlyOne) {
    Node* node = addNode();
    for (const float factor : {0.95f, 0.7f, 1.3f, 0.83f}) {
        // Twenty pulses of 0.1 s take 120 frames. Multiplying rounded factors step by step would
        // leave a scale close to 1, which the exact comparison rejects.
        node->runAction(act::repeat(act::thereAndBack(act::scaleBy(0.05f, factor)), 20));
        frames(125);
        EXPECT_EQ(node->scale(), 1) << factor;
    }
}

TEST_F(ActionTest, EasesBendTheTimeOfWhatTheyWrap) {
    const auto move = [] { return act::moveTo(1, {100, 0}); };
    // At half time the curves give 0.5^3 = 12.5 %, 0.5^(1/0.5) = 25 %, sin(45°) = 70.7 % and 0.5^2
    // = 25 % of the way. The last two wrap a group, so the ease must bend the time of the whole
    // group.
    const struct {
        Action* action;
        float halfWay;
    } cases[] = {{act::easeIn(move(), 3), 12.5f},
                 {act::easeOut(move(), 0.5f), 25},
                 {act::sineOut(act::together({move(), act::fadeOut(0.2f)})), 70.7f},
                 {act::easeIn(act::sequence({move(), act::show()}), 2), 25}};
    std::vector<Node*> nodes;
    for (const auto& c : cases) nodes.emplace_back(addNode())->runAction(c.action);
    frames(31);
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_NEAR(nodes[i]->position().x, cases[i].halfWay, 0.1f) << i;
    frames(30);
    for (Node* node : nodes) EXPECT_EQ(node->position().x, 100);
}

}  // namespace
