/*
 * Opens message boxes over a test scene and checks their size, text position, blocking of touches
 * and the lifetime of what their actions refer to. The fixture's record makes actions that append
 * a mark to a shared string, so the string shows which of them ran and in what order. A box takes
 * time to close, so the tests advance the clock between a tap and its effect.
 */
#include <algorithm>

#include "Classes/support/PanelTest.h"
#include "dialog/CMyMessageBox.h"
#include "headless/Screen.h"
#include "scene/Label.h"

using namespace engine;
using namespace testing;

namespace {

class MessageBox : public PanelTest {
protected:
    CMyMessageBox::Action record(char mark) {
        return [this, mark] { actions += mark; };
    }

    static constexpr char kYes[] = "Public_pictures/yes_3.png", kNo[] = "Public_pictures/no_3.png";
    std::string actions;
};

TEST_F(MessageBox, ChoosesItsSizeByTheText) {
    using Box = CMyMessageBox;
    // A message turns large at 150 bytes or at the pair \r\n: 149 letters stay small, and so does
    // a\nb\r, where the two characters are not adjacent. A type that already names the small size
    // keeps it even with 300 letters.
    const struct {
        int type;
        std::string text;
        int size;
    } cases[] = {{Box::kOk, "", Box::kSmall},
                 {Box::kOk, std::string(149, 'a'), Box::kSmall},
                 {Box::kOk, std::string(150, 'a'), Box::kLarge},
                 {Box::kOk, "a\r\n", Box::kLarge},
                 {Box::kOk, "a\nb\r", Box::kSmall},
                 {Box::kSmall, std::string(300, 'a'), Box::kSmall}};
    for (const auto& c : cases) EXPECT_EQ(Box::checkForType(c.type, c.text), c.type | c.size) << c.text;
}

TEST_F(MessageBox, HangsTheMessageFromTheTopOfItsPanelsTextArea) {
    const struct {
        std::string text;
        Vec2 top;
    } cases[] = {{std::string(150, 'a'), {0, 150}}, {"第一行\r\n第二行", {0, 150}}, {"短", {0, 50}}};
    for (const auto& c : cases) {
        const CMyMessageBox* box = CMyMessageBox::show(CMyMessageBox::kOk, c.text, "提示");
        const auto message = std::ranges::find_if(box->children(), [&](const engine::Ref<Node>& child) {
            const auto* label = dynamic_cast<const SystemLabel*>(child.get());
            return label && label->text() == c.text;
        });
        ASSERT_NE(message, box->children().end()) << c.text;
        EXPECT_EQ((*message)->position(), c.top) << c.text;
        EXPECT_EQ((*message)->anchor(), Vec2(0.5f, 1)) << c.text;
    }
}

TEST_F(MessageBox, BlocksWhatIsBehindItAndRunsOneAction) {
    auto* behind = ImageItem::create("Retain_0.png", "Retain_1.png", [this] { actions += 'b'; });
    scene().addChild(Menu::create({behind}, {60, 40}));
    CMyMessageBox::show(CMyMessageBox::kOk, "旧", "提示", record('x'));
    // The second box replaces the first, so the mark x must not appear. Of the three taps on the
    // box only the first answer counts, and its o is added after the box has had its second to
    // close.
    CMyMessageBox::show(CMyMessageBox::kOkCancel, "新", "销毁", record('o'), record('c'));
    EXPECT_THAT(textsOf(), UnorderedElementsAre("新", "销毁"));

    tap(behind);
    tapPicture(kYes);
    tapPicture("Public_pictures/yes_4.png");
    tapPicture(kNo);
    EXPECT_EQ(actions, "");
    runSeconds(1);
    tap(behind);
    EXPECT_EQ(actions, "ob");
}

TEST_F(MessageBox, GoesWithTheSceneThatIsComingRatherThanTheOneLeaving) {
    Director::showScene(make<Scene>());
    CMyMessageBox::show(CMyMessageBox::kOk, "来", "提示");
    runSeconds(0.1f);
    EXPECT_THAT(textsOf(), Contains("来"));
}

TEST_F(MessageBox, KeepsARemovedTargetUntilItCloses) {
    const Weak<Node> target = make<Node>();
    // The test holds the target weakly, so the box's action has to keep it alive until yes has
    // run.
    CMyMessageBox::show(CMyMessageBox::kOk, "", "", {target.get(), [this] { actions += 'o'; }});
    runSeconds(1);
    tapPicture(kYes);
    runSeconds(1);
    EXPECT_EQ(actions, "o");
    EXPECT_TRUE(target.expired());
}

TEST_F(MessageBox, DoesNotKeepTheParentThatIsItsTarget) {
    const Weak<Node> parent = scene().addChild(make<Node>());
    // A strong hold here would be a cycle, parent to box to parent, and removal would not free it.
    showMessageBox(parent, "", {parent.get(), [] {}});
    parent->removeFromParent();
    runSeconds(1);
    EXPECT_TRUE(parent.expired());
}

TEST_F(MessageBox, SendsThePlayerBackToTheInventoryThatMadeRoomForIt) {
    connect();
    hub().setIsPackageUseBuild(true);
    showMessageBox(&scene(), "获得物品");
    tapPicture(kYes);
    runSeconds(0.5f);
    settle();
    EXPECT_THAT(server.takeNames(), Contains("package.goods"));
    EXPECT_TRUE(Screen().showsPicture("knapsack_8.png")) << "the collection's tab, selected";
    EXPECT_FALSE(hub().getIsPackageUseBuild());
}

}  // namespace
