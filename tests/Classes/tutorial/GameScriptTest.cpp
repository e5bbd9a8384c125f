/*
 * Plays small tutorial scripts in a running game and checks when each step gives way to the next.
 * The helpers build a plist from numbered steps, provide it under the path that the tutorial reads
 * and start it, either as the main script or as a named hint. The tests then tap, wait or call the
 * tutorial directly and look at which text is on the screen.
 */
#include "tutorial/GameScript.h"

#include <fmt/core.h>

#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "headless/Town.h"
#include "map/TileMapLayer.h"
#include "sprite/TileMapSprite.h"
#include "storage/Files.h"
#include "storage/KeyValueStore.h"
#include "support/GameTest.h"

using namespace engine;

namespace {

std::string key(const char* name, const std::string& value) {
    // Both parts go into the XML as they are, so neither may hold markup such as & or <.
    return fmt::format("<key>{}</key><string>{}</string>", name, value);
}
std::string step(int type, const std::string& keys = {}) {
    return "<dict>" + key("type", std::to_string(type)) + keys + "</dict>";
}
std::string say(const std::string& text) { return step(0, key("info", text)); }
std::string script(const std::string& steps) { return "<plist><array>" + steps + "</array></plist>"; }

class Script : public GameTest {
protected:
    Script() { logIn("starter"); }
    // Provided files are not tied to the fixture, so without this they would still be there for
    // the next test.
    ~Script() override { Files::withdrawProvided(); }

    /// Plays these steps as the main script, in the town that is there.
    static void runMain(const std::string& steps) {
        Files::provide("tutorial/tutorial_Android.plist", script(steps));
        hub().setIstutoral(true);
        tutorial().cleanScript();
        tutorial().enterScript();
    }
    static void runHint(const std::string& name, const std::string& steps) {
        Files::provide("tutorial/" + name + ".plist", script(steps));
        tutorial().exctrueScript(name);
    }
    void tapBubble() { game().tap({400, 300}); }
};

TEST_F(Script, AHintRunsOnceAndWaitsForItsTurn) {
    runHint("first", step(3) + step(6) + say("第一") + step(13, key("info", "飘过")));
    runHint("second", say("第二"));
    game().wait(0.5);
    EXPECT_TRUE(shows("第一"));
    // The refused hint must leave no entry in the store, as it is asked for again below and has to
    // play then.
    EXPECT_FALSE(KeyValueStore::shared().has("second"));

    tapBubble();
    EXPECT_TRUE(shows("飘过"));
    EXPECT_FALSE(tutorial().isSoftRunning);
    tutorial().exctrueScript("first");
    tutorial().exctrueScript("second");
    game().wait(0.5);
    EXPECT_FALSE(shows("第一"));
    EXPECT_TRUE(shows("第二"));
}

TEST_F(Script, EachStepOfTheMainScriptWaitsForItsOwnEvent) {
    TileMapSprite* barracks = hub().barracksVector.front();
    const std::string arrow =
        "<key>arrows_icon</key><dict>" + key("x", "0.5") + key("y", "0.5") + key("head", "2") + "</dict>";
    runMain(step(8, key("x", "22") + key("y", "22")) + say("镜头") +
            step(1, arrow + key("shiledType", "5") + key("shiledIndex", "1")) + step(3) +
            step(9, key("delay_time", "2")) + say("等到了") + say("下一个场景") + step(2));
    EXPECT_TRUE(shows("镜头"));
    tapBubble();

    EXPECT_NE(panelHost().popup(LumoBuildLayer::kArrow), nullptr);
    // The shield with index 1 leaves that entry of the action menu usable, blocks entry 0 and does
    // not touch the shop chooser.
    EXPECT_TRUE(tutorial().blocksIn(GameScript::kActionMenu, 0));
    EXPECT_FALSE(tutorial().blocksIn(GameScript::kActionMenu, 1));
    EXPECT_FALSE(tutorial().blocksIn(GameScript::kShopChooser, 0));
    tutorial().advanceWith(barracks);
    EXPECT_EQ(panelHost().popup(LumoBuildLayer::kArrow), nullptr);

    game().tap(town::windowPoint({22, 22}));
    EXPECT_TRUE(tutorial().isWaitTarget);
    game().tap(town::windowPoint({28, 22}));
    game().wait(1.5);
    EXPECT_EQ(tutorial().arrowSprite, nullptr);
    EXPECT_FALSE(shows("等到了"));
    // The delay is 2 seconds: after 1.5 the text is still absent, and after 2.5 it is there.
    game().wait(1);
    EXPECT_TRUE(shows("等到了"));

    tutorial().enterScript();
    EXPECT_TRUE(shows("下一个场景"));
}

TEST_F(Script, AnAdvanceWhileRegisteringDoesNothing) {
    // A weak reference does not keep the layer alive, so its expiry below proves that the old map
    // was replaced.
    const Weak<TileMapLayer> map = hub().getMap_layer();
    runMain(step(5) + say("不会出现"));
    tutorial().nextScript();
    EXPECT_FALSE(shows("不会出现"));

    EXPECT_TRUE(game().waitUntil([&] { return map.expired(); }));
    EXPECT_TRUE(town::await(game()));
    EXPECT_FALSE(tutorial().isScriptRunning);
}

}  // namespace
