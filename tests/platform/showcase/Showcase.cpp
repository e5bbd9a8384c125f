/*
 * Builds the showcase: launch() provides the pictures and the layout from memory, then shows a
 * ShowcaseScene that uses them by name. The scene is also the source of its own table, and the
 * panel comes from the layout text. Events end in report(), which sets the status line and prints
 * the event, so a program reading the output can follow what happens.
 */
#include "Showcase.h"

#include <cmath>

#include "core/Host.h"
#include "core/Log.h"
#include "layout/LayoutReader.h"
#include "render/Image.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Files.h"
#include "storage/KeyValueStore.h"
#include "widgets/EditBox.h"
#include "widgets/Menu.h"
#include "widgets/TableView.h"

using namespace engine;

namespace {

// The class named here is matched with the maker that readLayout() gets in the scene's
// constructor, so the two names must agree.
constexpr char kPanelLayout[] = R"(
<Layout class="Panel">
  <NineSlice picture="paper.png" size="300 190" at="610 300">
    <Label text="来自布局文件的面板" size="20" at="50% 100%-28" color="#303840"/>
    <Label text="没有空格的长句子也会在方框的边上换行，并且从顶端开始。" size="15" box="250 50" align="left"
           at="50% 104" color="#303840"/>
    <Menu>
      <Item normal="blue.png" pressed="orange.png" selector="OnClose" at="50% 40">
        <Label text="关闭" size="18" at="50% 50%" z="1"/>
      </Item>
    </Menu>
  </NineSlice>
</Layout>)";

void provideRoundedBox(const char* path, Color color) {
    constexpr int kWidth = 120, kHeight = 48;
    constexpr float kRadius = 14;
    Image image{kWidth, kHeight};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // How far the pixel lies beyond the box's straight part, on both axes; zero away from
            // the corners. Opacity falls from full to none between lengths 14 and 15: pixel (4, 4)
            // gives (10, 10), length 14.14, alpha 218, while the corner pixel at 19.8 is clear.
            const Vec2 intoCorner(std::fmax(0, kRadius - std::fmin(x, kWidth - 1 - x)),
                                  std::fmax(0, kRadius - std::fmin(y, kHeight - 1 - y)));
            const auto alpha =
                static_cast<uint8_t>(255 * std::fmin(1, std::fmax(0, kRadius + 1 - intoCorner.length())));
            image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, alpha});
        }
    }
    Files::provide(path, image.encodePng());
}

Weak<Label> status;

void report(const std::string& event) {
    // The label belongs to the scene, and events such as going to the background can come without
    // one; they are then just printed.
    if (status) status->setText(event);
    fmt::print("{}\n", event);
    // Without the flush, output into a pipe would wait in the buffer and a reader would see events
    // late.
    std::fflush(stdout);
}

class Panel : public LayoutRoot {
    // Any selector in the layout closes the panel; its name is not looked at.
    Callback<void(Node*)> resolveSelector(const std::string&) override { return {this, &Panel::close}; }

    void close() {
        removeFromParent();
        report("panel closed");
    }
};

class ShowcaseScene : public Scene, public TableView::Source {
public:
    ShowcaseScene() {
        addChild(make<ColorLayer>(Color(36, 48, 64)));
        addAt(SystemLabel::create("引擎一览 Showcase", 30), {400, 445})->setOutline({200, 90, 20});
        // Set before the scene can get touches, because touchesMoved() reads the label without
        // checking that it exists.
        status = addAt(SystemLabel::create("", 18), {400, 24});
        addSprites();
        addMenu();
        addEditBox();
        addAt(TableView::create(*this, {440, 90}, {130, 90}, Direction::Horizontal), {180, 60});
        addChild(readLayout("panel.lmbi", {"Panel", [] { return make<Panel>(); }}));
        setTouchEnabled(true);
    }

private:
    void addSprites() {
        addAt(Sprite::create("orange.png"), {110, 370})->setRotation(20);
        addAt(Sprite::create("paper.png"), {250, 370})->setColor({90, 200, 120});
        addAt(Sprite::create("blue.png"), {320, 355})->setOpacity(160);
    }

    void addMenu() {
        auto item = [](const char* text, MenuItem::Handler handler) {
            auto* button = ImageItem::create("blue.png", "orange.png", std::move(handler));
            button->addAt(SystemLabel::create(text, 18), button->size().center(), 1);
            return button;
        };
        // Asks for a picture that nobody provided and then fails a check, to show what the engine
        // does about errors.
        auto misbehave = [] {
            Sprite::create("absent.png");
            verify(false);
        };
        Menu* menu =
            Menu::create({item("计数", count), item("提醒", [] { Host::current().showAlert("提示", "请记住密码"); }),
                          item("出错", misbehave)},
                         {230, 280});
        addChild(menu)->alignHorizontally(12);
    }

    static void count() {
        KeyValueStore& store = KeyValueStore::shared();
        store.setInteger("count", store.getInteger("count") + 1);
        // Reads the number back from the store, so the report shows what was kept and not what was
        // meant.
        report(fmt::format("count {}", store.getInteger("count")));
    }

    void addEditBox() {
        auto* box = addAt(make<EditBox>(Size(380, 44), "paper.png"), {230, 205});
        box->setPlaceholder("请输入名字");
        box->setFontColor(kBlack);
        box->onReturn = {box, [box] { report("name " + box->text()); }};
    }

    int cellCount(TableView&) override { return 12; }

    TableCell* cellAt(TableView&, int index) override {
        auto* cell = make<TableCell>();
        // Centred in a cell of 130 by 90, which leaves gaps of 5 at the sides and 3 above and
        // below.
        cell->addAt(NineSlice::create("orange.png", {120, 84}), {65, 45});
        cell->addAt(SystemLabel::create(fmt::format("第{}格", index), 20), {65, 45});
        return cell;
    }

    void cellTapped(TableView&, TableCell& cell) override { report(fmt::format("cell {}", cell.index())); }

    void touchesMoved(TouchSet touches) override {
        if (touches.size() != 2) return;
        // Compares the fingers' distance now with that at their start: from 100 to 140 is a growth
        // of 40, a pinch out. No growth counts as a pinch in.
        const float growth =
            distance(touches[0].location, touches[1].location) - distance(touches[0].start, touches[1].start);
        const char* event = growth > 0 ? "pinch out" : "pinch in";
        // Moves arrive in quick succession; the status text serves as memory, so that a pinch is
        // reported once per direction.
        if (status->text() != event) report(event);
    }

    void onEnterFinished() override { report("ready"); }
};

void launch(int, int) {
    // The pictures and the layout must be there before the scene is made, since its constructor
    // already loads them.
    provideRoundedBox("blue.png", {48, 104, 168});
    provideRoundedBox("orange.png", {214, 120, 40});
    provideRoundedBox("paper.png", {240, 236, 226});
    Files::provide("panel.lmbi", kPanelLayout);
    Director::showScene(make<ShowcaseScene>());
}

}  // namespace

Program showcase() {
    return {launch, [] { report("background"); }, [] { report("foreground"); }, Director::end};
}
