/*
 * Sends fingers through the touch dispatcher and checks who hears them, first with plain listeners
 * and then with menus, a table and an edit box. Listeners write into the fixture's `log`, so one
 * string shows both the order and the gaps. Removal and changes of priority take effect at once,
 * without a frame in between, and several tests depend on that.
 */
#include "engine/SceneTest.h"
#include "input/Keyboard.h"
#include "widgets/EditBox.h"
#include "widgets/TableView.h"

using namespace engine;

namespace {

/// Writes its mark for each event: lower case at the touch's start, upper case at its end.
struct Listener : Node {
    Listener(std::string& log, char mark) : log(log), mark(mark) {}

    bool touchBegan(const Touch&) override {
        // The mark is written before the hook runs, so whatever the hook triggers is logged after
        // it.
        log += mark;
        if (onBegan) onBegan();
        return true;
    }
    void touchEnded(const Touch&) override { log += static_cast<char>(std::toupper(mark)); }
    void touchesMoved(TouchSet touches) override { log += std::to_string(touches.size()); }
    // Keeps the movement that the first touch still reports at its end.
    void touchesEnded(TouchSet touches) override { fling = touches[0].delta(); }

    std::string& log;
    char mark;
    std::function<void()> onBegan;
    Vec2 fling;
};

class TouchTest : public SceneTest {
protected:
    Listener* listen(char mark, int priority, Swallow swallow) {
        auto* listener = scene->addChild(make<Listener>(log, mark));
        listener->listenForTouches(priority, swallow);
        return listener;
    }
    MenuItem* addButton(Node* parent, MenuItem::Handler handler) {
        auto* item = make<MenuItem>(std::move(handler));
        item->setSize({40, 40});
        parent->addChild(Menu::create({item}, {100, 100}));
        return item;
    }
};

TEST_F(TouchTest, LowerNumbersAndThenLaterListenersGoFirstUntilOneSwallows) {
    listen('d', 10, Swallow::Yes);
    listen('c', 0, Swallow::Yes);
    listen('b', 0, Swallow::No);
    listen('a', -200, Swallow::No);
    tap({1, 1});
    // `b` comes before `c` at the same priority because it was added later. `c` swallows the
    // touch, so `d` hears neither its start nor its end.
    EXPECT_EQ(log, "abcABC");
}

TEST_F(TouchTest, ListenersThatComeOrGoInMidTouchHearNoMoreOfIt) {
    Listener* doomed = listen('b', 5, Swallow::No);
    Listener* first = listen('a', 0, Swallow::No);
    // Of the first tap only the "a" remains: both old listeners are gone before their next event,
    // and `c` missed the start and so gets no end. The second tap belongs to `c` alone.
    first->onBegan = [&] {
        doomed->removeFromParent();
        first->removeFromParent();
        listen('c', 9, Swallow::No);
    };
    tap({1, 1});
    tap({1, 1});
    EXPECT_EQ(log, "acC");
}

TEST_F(TouchTest, WhatTheFirstOfTwoFingersOpensStandsBeforeTheSecond) {
    Listener* card = listen('c', 0, Swallow::No);
    card->onBegan = [&] { listen('w', -300, Swallow::Yes); };  // a wait layer over the panel
    // Both fingers start in a single dispatch. The order of listeners must be looked up again for
    // the second one, or `c` would hear it as well.
    const TouchDispatcher::Finger both[] = {{0, {100, 100}}, {1, {120, 100}}};
    TouchDispatcher::dispatch(Phase::Began, both);
    EXPECT_EQ(log, "cw");
}

TEST_F(TouchTest, TheMapGetsWholePinchesAndTheLastMovementButNothingSwallowed) {
    auto* map = scene->addChild(make<Listener>(log, 'm'));
    map->setTouchEnabled(true);
    addButton(scene, {});

    // The menu swallows this finger, so its later movement must not reach the map or count in the
    // size of a set.
    finger(Phase::Began, {100, 100}, 0);  // on the button
    finger(Phase::Began, {300, 300}, 1);
    finger(Phase::Moved, {110, 100}, 0);
    finger(Phase::Moved, {310, 300}, 1);
    finger(Phase::Began, {500, 300}, 2);
    // Only finger 2 moves here, but the map gets fingers 1 and 2 together, which logs the "2".
    finger(Phase::Moved, {507, 300}, 2);
    finger(Phase::Ended, {507, 300}, 2);
    EXPECT_EQ(log, "12");
    // Finger 2 lifts where it last stood, yet the delta is still that of its last movement, 507 -
    // 500, and not zero.
    EXPECT_EQ(map->fling, Vec2(7, 0));
}

TEST_F(TouchTest, AButtonActsOnReleaseInsideWhileShownAndMayCloseItsPanel) {
    Node* panel = addNode();
    MenuItem* item = addButton(panel, [&](Node* sender) {
        panel->removeFromParent();
        // The handler has just removed the panel, but the links from item to menu to panel must
        // hold until the call returns.
        log += sender->parent()->parent() == panel ? "pressed" : "torn";
    });

    finger(Phase::Began, {100, 100});
    EXPECT_TRUE(item->isSelected());
    finger(Phase::Moved, {200, 100});
    finger(Phase::Ended, {200, 100});
    // A finger may also lift far away without a movement in between.
    finger(Phase::Began, {100, 100});
    // The menu must test the point of release itself; the item is still selected from the start of
    // the touch.
    finger(Phase::Ended, {300, 300});
    // The item is itself still visible; the hidden panel above it is what must keep the tap away.
    panel->setVisible(false);
    tap({100, 100});
    panel->setVisible(true);
    item->setEnabled(false);
    tap({100, 100});
    item->setEnabled(true);
    EXPECT_EQ(log, "");

    // Losing its touch in mid-press must not leave the menu waiting for an end that never comes.
    finger(Phase::Began, {100, 100});
    // Changing the priority takes the current touch from the menu, so the release that follows
    // does nothing and the tap after it accounts for the one "pressed".
    item->parent()->setTouchPriority(-200);
    finger(Phase::Ended, {100, 100});
    tap({100, 100});
    frames(1);
    EXPECT_EQ(log, "pressed");
}

TEST_F(TouchTest, ATableBuildsOnlyWhatIsInViewAndTellsTapsFromDrags) {
    struct Rows : TableView::Source {
        int cellCount(TableView&) override { return 100; }
        TableCell* cellAt(TableView&, int) override { return ++built, make<TableCell>(); }
        void cellTapped(TableView&, TableCell& cell) override { tapped.push_back(cell.index()); }
        int built = 0;
        std::vector<int> tapped;
    } rows;
    auto* table = scene->addChild(TableView::create(rows, {200, 150}, {200, 50}, Direction::Vertical));
    // A view 150 high holds three rows of 50, and the other 97 are not asked for.
    EXPECT_EQ(rows.built, 3);

    tap({10, 140});
    // Drags the rows up by 100, two rows' worth, so that the next tap at y = 140 hits row 2 where
    // row 0 was. The drag itself must not count as a tap.
    finger(Phase::Began, {10, 20});
    finger(Phase::Moved, {10, 120});
    finger(Phase::Cancelled, {10, 120});
    tap({10, 140});
    EXPECT_THAT(rows.tapped, testing::ElementsAre(0, 2));

    finger(Phase::Began, {10, 140});
    // Pulls the table far past its start; the 120 frames give it two seconds to come back to rest
    // there.
    finger(Phase::Moved, {10, -400});
    finger(Phase::Ended, {10, -400});
    frames(120);
    EXPECT_EQ(table->offset(), table->startOffset());
}

TEST_F(TouchTest, AnEditBoxCountsCharactersAndObeysALayerAboveIt) {
    auto* box = scene->addAt(make<EditBox>(Size(200, 40), ""), {100, 100});
    box->setMaxLength(3);
    box->onTextChanged = [&](const std::string& text) { log += text + '|'; };

    // Stands before the box and swallows the tap, so the box does not take the keyboard and the
    // first "lost" goes nowhere.
    Listener* shield = listen('s', -140, Swallow::Yes);
    tap({100, 100});
    Keyboard::insert("lost");
    shield->removeFromParent();
    tap({100, 100});
    // Four characters are cut to three, counted as characters and not bytes: 军 alone takes three
    // bytes in UTF-8.
    Keyboard::insert("军a团长");
    // Must remove the whole of 团, not its last byte.
    Keyboard::deleteBackward();
    // The line break ends the input, so the next insert is ignored. Setting the text from code
    // does not call onTextChanged either.
    Keyboard::insert("\n");
    Keyboard::insert("lost");
    box->setText("quiet");
    EXPECT_EQ(log, "sS军a团|军a|");
}

}  // namespace
