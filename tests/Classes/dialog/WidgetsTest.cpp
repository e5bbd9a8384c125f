/*
 * Drives the dialog widgets with taps, touch gestures and typed keys and compares text, positions
 * and presses. The menu tests give each item a mark that its press appends to presses, so one
 * string records both which items fired and their order. Typed keys go through the global Keyboard
 * to the field that was tapped before.
 */
#include "Classes/support/PanelTest.h"
#include "dialog/CursorTextField.h"
#include "dialog/LmRadioMenu.h"
#include "dialog/MenuUIMenu.h"
#include "dialog/PromptWindowInterface.h"
#include "dialog/TextBlock.h"
#include "dialog/TextField.h"
#include "input/Keyboard.h"
#include "widgets/EditBox.h"

using namespace engine;
using namespace testing;

namespace {

class DialogWidgets : public PanelTest {
protected:
    MenuItem* addTab(Menu* menu, char mark, Vec2 position) {
        // With the menu at the origin, an item's position is also the point to touch.
        menu->setPosition({});
        return menu->addAt(ImageItem::create("Retain_0.png", "Retain_1.png", [this, mark] { presses += mark; }),
                           position);
    }

    std::string presses;
};

TEST_F(DialogWidgets, ATextFieldDropsTypedSpacesAndKeepsItsLimit) {
    TextField* field = scene().addChild(TextField::create({300, 200}, {300, 40}, false, 5));
    // Text set by code keeps its space, and typing makes it go. After c the field is full and d is
    // refused.
    field->setString("a b");
    EXPECT_EQ(field->getString(), "a b");
    tap(field->editBox());
    for (const char* key : {"城", "c", "d"}) Keyboard::insert(key);
    EXPECT_EQ(field->getString(), "ab城c");
}

TEST_F(DialogWidgets, ACursorFieldMasksItsTextAndMovesANodeForTheKeyboard) {
    auto* field = scene().addAt(CursorTextField::textFieldWithPlaceHolder("密码", 20), {300, 200});
    Node* form = scene().addChild(make<Node>());
    field->setIsPsw(true);
    field->setLimitNum(3);
    field->setShowPoint(form, {0, 100});
    field->setHidePoint(form, {0, 5});

    tap(field);
    for (const char* keys : {"a b", "cd", "e"}) Keyboard::insert(keys);
    Keyboard::deleteBackward();
    runSeconds(1);
    EXPECT_EQ(field->getString(), "abc");
    // The mask is for display: text gives one star per character while getString keeps the real
    // letters.
    EXPECT_EQ(field->text(), "***");
    EXPECT_EQ(form->position().y, 100);

    Keyboard::insert("\n");
    runSeconds(1);
    EXPECT_FALSE(field->hasKeyboard());
    EXPECT_EQ(form->position().y, 5);
}

TEST_F(DialogWidgets, ARadioMenuKeepsExactlyOneTabLit) {
    const Vec2 a{100, 100}, b{300, 100}, c{500, 100}, nowhere{300, 400};
    // Sliding from b to empty space still presses b, and sliding to c presses c. Lifting on c
    // without a move there, or a cancelled touch, presses nothing and returns the light to tab 0.
    const struct {
        Vec2 down, over, up;
        Phase end;
        const char* pressed;
        int lit;
    } cases[] = {{a, a, a, Phase::Ended, "a", 0},    {b, nowhere, nowhere, Phase::Ended, "b", 1},
                 {b, c, c, Phase::Ended, "c", 2},    {b, b, c, Phase::Ended, "", 0},
                 {b, b, b, Phase::Cancelled, "", 0}, {nowhere, b, b, Phase::Ended, "", 0}};

    LmRadioMenu* menu = scene().addChild(LmRadioMenu::create());
    MenuItem* tabs[] = {addTab(menu, 'a', a), addTab(menu, 'b', b), addTab(menu, 'c', c)};
    for (const auto& gesture : cases) {
        SCOPED_TRACE(&gesture - cases);
        // Despite its name this lights tab 0, the state that the rows without a press expect to
        // find again.
        menu->setUnselected(tabs[0]);
        presses.clear();
        touch(Phase::Began, gesture.down);
        touch(Phase::Moved, gesture.over);
        touch(gesture.end, gesture.up);
        EXPECT_EQ(presses, gesture.pressed);
        for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(tabs[tab]->isSelected(), tab == gesture.lit);
    }
}

TEST_F(DialogWidgets, AnOwnPriorityMenuNeedsATouchArea) {
    MenuUIMenu* menu = scene().addChild(MenuUIMenu::create());
    MenuItem* item = addTab(menu, 'm', {100, 100});
    tap(item);
    menu->limitTouchesTo({0, 0, 200, 200});
    tap(item);
    EXPECT_EQ(presses, "m");
}

// Its callbacks do not close the window, so it can be answered twice.
struct LingeringPrompt : PromptWindowInterface {
    explicit LingeringPrompt(std::string& log) : log(log) { CreateWindow("切换账户"); }
    void EnsureCallback(Node*) override { log += 'y'; }
    void CancelCallback(Node*) override { log += 'n'; }
    std::string& log;
};

TEST_F(DialogWidgets, APromptShieldsTheScreenUntilItsFirstAnswerAndSurvivesASecond) {
    scene().addChild(make<LingeringPrompt>(presses));
    MenuItem* behind = addTab(scene().addChild(Menu::create()), 'b', {60, 20});
    tap(behind);
    tapPicture("Retain_2.png");
    runSeconds(0.5f);
    tapPicture("Retain_2.png");
    tap(behind);
    EXPECT_EQ(presses, "yyb");
}

TEST_F(DialogWidgets, ATextBlockBreaksIntoRunsByColourAndLine) {
    // A line takes four characters here. Colour 12 and the unfinished #0 vanish without splitting
    // the run, and a cut-off UTF-8 sequence is dropped.
    const struct {
        const char* text;
        std::vector<std::string> runs;
    } cases[] = {{"#04红色#00白", {"红色", "白"}},
                 {"一二三四五六", {"一二三四", "五六"}},
                 {"一#12二#0", {"一二"}},
                 {"é😀一二三", {"é😀一二", "三"}},
                 {"一\xE4\xB8", {"一"}}};
    for (const auto& c : cases) {
        Node* block = make<Node>();
        addText(block, c.text, {}, 100, {.fontSize = 20});
        EXPECT_EQ(textsOf(block), c.runs);
    }

    Node* block = make<Node>();
    addText(block, "一#04二三四五", {10, 100}, 100, {.fontSize = 20, .shadow = kBlack, .lineSpacing = 8});
    std::vector<std::pair<Vec2, Color>> labels;
    for (const Node* label : block->children()) labels.emplace_back(label->position(), label->color());
    // Each run is a shadow at its place, then the text one left and one up. The second line starts
    // at 100 - 20 - 8 = 72.
    EXPECT_THAT(labels,
                ElementsAre(Pair(Vec2(10, 100), kBlack), Pair(Vec2(9, 101), kWhite), Pair(Vec2(30, 100), kBlack),
                            Pair(Vec2(29, 101), kRed), Pair(Vec2(10, 72), kBlack), Pair(Vec2(9, 73), kRed)));
}

}  // namespace
