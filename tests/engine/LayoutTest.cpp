/*
 * Feeds layout texts to the reader through provided files and checks the node tree, the names
 * bound to its root, and the refusal of faulty input. The loader pairs a class name with a factory
 * for the root object, and the reader asks that root to resolve selectors and take members. Label
 * wrapping is tested here too, by comparing heights with the height of one line.
 */
#include "engine/SceneTest.h"
#include "layout/LayoutReader.h"
#include "storage/Files.h"

using namespace engine;

namespace {

using LayoutTest = SceneTest;

// The root answers for one selector and one member. An empty callback or a false return tells the
// reader that a name is unknown, and the name then lands in the list of unbound ones.
struct Root : LayoutRoot {
    Callback<void(Node*)> resolveSelector(const std::string& name) override {
        if (name != "onPress") return {};
        return {this, [this](Node* sender) { pressed = sender->tag(); }};
    }
    // The single `=` is meant: it stores the node and yields true for a non-null pointer.
    bool assignMember(const std::string& name, Node* node) override { return name == "title" && (title = node); }

    int pressed = kNoTag;
    Node* title = nullptr;
};

const LayoutLoader kLoader{"Root", [] { return make<Root>(); }};

TEST_F(LayoutTest, BuildsTheTreeAndBindsNamesToTheRoot) {
    // In the raw string `\n` is a backslash and a letter, which the reader must turn into a line
    // break.
    Files::provide("a.lmbi", R"(<Layout class="Root"><Node tag="0" size="200 100" at="50% 100%-30">
        <Label member="title" text="上\n下" color="#ff000080" visible="false"/>
        <Menu tag="1"><Item tag="7" selector="onPress" at="25% 50%"/><Item selector="stray" member="odd"/></Menu>
        </Node></Layout>)");
    std::vector<std::string> unbound;
    auto* root = static_cast<Root*>(readLayout("a.lmbi", kLoader, &unbound));
    ASSERT_TRUE(root);
    EXPECT_THAT(unbound, testing::ElementsAre("stray", "odd"));

    // The path names tags from the root downwards. With a window of 800 by 480 the outer node
    // stands at (400, 480 - 30), and 25% and 50% of its 200 by 100 add (50, 50), which gives (450,
    // 500).
    auto* item = root->find<MenuItem>({0, 1, 7});
    EXPECT_EQ(item->toWindowSpace({}), Vec2(450, 500));
    item->activate();
    EXPECT_EQ(root->pressed, 7);
    EXPECT_EQ(static_cast<Label*>(root->title)->text(), "上\n下");
    // The last two digits of the colour, 80 hex or 128, go to the node's opacity, so the check
    // joins both again.
    EXPECT_EQ(root->title->color().withAlpha(root->title->opacity()), Color(255, 0, 0, 128));
    EXPECT_FALSE(root->title->isVisible());
}

TEST_F(LayoutTest, AFaultyFileGivesNoPanel) {
    int number = 0;
    // In turn: an element left open, a class other than the loader's, a wrong outermost element,
    // an unknown element and an unknown attribute.
    for (const char* text :
         {R"(<Layout class="Root"><Node>)", R"(<Layout class="Other"/>)", R"(<Node class="Root"/>)",
          R"(<Layout class="Root"><Knob/></Layout>)", R"(<Layout class="Root"><Node ta="1"/></Layout>)"}) {
        const std::string path = fmt::format("faulty{}.lmbi", ++number);
        Files::provide(path, text);
        EXPECT_FALSE(readLayout(path, kLoader)) << text;
    }
}

TEST_F(LayoutTest, LabelsWrapChineseAnywhereAndWordsAtBlanks) {
    const float line = SystemLabel::create("军", 20)->height();
    // Five Chinese characters of size 20 fill the width of 100 exactly, so a sixth needs a second
    // line. An empty line counts, an empty text has no height, and broken UTF-8 must still give a
    // line.
    const struct {
        const char* text;
        int lines;
    } cases[] = {{"一二三四五", 1},
                 {"一二三四五六", 2},
                 {"一\n\n二", 3},
                 {"tank tank tank", 2},
                 {"", 0},
                 {"\xE5\x86\xFF\x80", 1},
                 // The colon takes the fifth character with it onto a line that it then overfills.
                 {"一二三四五:六七八九", 3}};
    for (const auto& c : cases) {
        auto* label = scene->addAt(SystemLabel::create(c.text, 20, {100, 0}, Align::Left), {200, 200});
        EXPECT_FLOAT_EQ(label->height(), c.lines * line) << c.text;
    }
    // Drawing has no expectation of its own; it takes the labels, the one with broken bytes
    // included, through the renderer.
    Director::draw(false);
}

}  // namespace
