/*
 * Loads saved towns and checks what the map makes of the server's data: joined walls, healing
 * buildings, tombs, jobs, themes and heartbeat news. Each test logs in as a prepared player, which
 * brings up the map. To see the same town in another place or with altered data, showAgain edits
 * the cached reply and builds a new map layer from it. Where the client's own state matters,
 * differencesFromServer compares it with the server's.
 */
#include "Classes/support/TownTest.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

using namespace engine;
using testing::EndsWith;

class MapLoading : public TownTest {
protected:
    static Json json(std::string_view text) { return Json::parse(text).value(); }

    /// Shows the kept map reply again, changed, as the town of that game place.
    void showAgain(GamePlace place, const std::function<void(Json& data)>& change) {
        Json reply = hub().getUserMapDataCache();
        change(reply.edit("data"));
        hub().setUserMapDataCache(reply);
        // TileMapLayer::create takes no arguments, so the changed reply and the game place have to
        // be in the hub before it is called.
        hub().setGamePlace(place);
        hub().removeAllNotification();
        map().removeFromParent();
        scene().addChild(TileMapLayer::create(), -1);
    }
};

TEST_F(MapLoading, WallsJoinWhateverTheOrderTheyComeIn) {
    logIn("developed");
    // A wall joins towards its neighbours at lower m (15) and lower n (240), and 255 is both, 15 +
    // 240. {17, 17} has walls at higher m and n and still holds 0, as those walls draw the joint.
    const std::pair<Tile, int> joints[] = {{{17, 17}, 0}, {{18, 17}, 15}, {{17, 18}, 240}, {{28, 28}, 255}};
    for (const auto& [tile, joint] : joints)
        EXPECT_EQ(objectAt(tile)->getSpriteModel()->getPropertyForInt("direct"), joint);
    EXPECT_EQ(hub().armySpriteVector.size(), 50u);
    EXPECT_EQ(differencesFromServer(), "");
}

TEST_F(MapLoading, ARaidedTownHealsAndItsTombsPayOil) {
    logIn("raided");
    const SpriteModel* gun = objectAt({21, 16})->getSpriteModel();
    EXPECT_EQ(gun->state(), "destroyed");
    TileMapSprite* damagedStore = objectAt({16, 16});
    // An upgrade begun on a damaged store has to go on while the town heals.
    upgrade(damagedStore);
    game().wait(14);
    EXPECT_EQ(damagedStore->getSpriteModel()->state(), "building");
    // The same model goes from destroyed to normal within 14 s, so the pointer taken before stays
    // good.
    EXPECT_EQ(gun->state(), "normal");
    EXPECT_FALSE(gun->isHaveWounded());

    // {-1, 3} and {3, 46} lie off the map, the first two inside it. The count is read afterwards,
    // so a tomb wrongly added here would push it past the upper limit.
    for (const Tile refused : {Tile{20, 13}, Tile{22, 22}, Tile{-1, 3}, Tile{3, 46}}) map().addTomb(refused);
    const int tombs = hub().tombVector.size(), oil = hub().getOil();
    EXPECT_THAT(tombs, testing::AllOf(testing::Ge(2), testing::Le(3)));
    // One touched tomb pays for them all: three tombs bring 3 * 80 = 240 oil, and the touched cell
    // becomes free.
    map().checkTomb(tiles::pointOf({24, 14}));
    game().wait(0.2);
    EXPECT_EQ(hub().getOil(), oil + 80 * tombs);
    EXPECT_EQ(hub().cellAt({24, 14}), kCellFree);
    EXPECT_EQ(differencesFromServer(), "");
}

TEST_F(MapLoading, AFriendsJobsTakeNoneOfOurWorkers) {
    logIn("busy");
    // Frees our own workers first, so that a count above 0 after loading could come only from the
    // friend's jobs.
    for (TileMapSprite* object : hub().allSpriteVector) hub().releaseWorker(object);
    showAgain(GamePlace::Friend, [](Json&) {});
    EXPECT_EQ(hub().getBusy_worker(), 0);
    EXPECT_FALSE(map().getisCouldMoveSprite());
    for (const Tile job : {Tile{21, 16}, Tile{26, 31}}) {
        EXPECT_EQ(objectAt(job)->getSpriteModel()->state(), "building");
        // The building state is shown, but without a timer that would finish a friend's job here.
        EXPECT_EQ(objectAt(job)->getUpgradeTimer(), nullptr);
    }
}

TEST_F(MapLoading, OnlyAThemeThatExistsComesIntoUse) {
    logIn("starter");
    showAgain(GamePlace::Home, [](Json& data) {
        // The scene names count from one, so scene3 is theme 2, the lava. scene7 is marked as well
        // and comes later, but it has no theme and must not replace the lava.
        data.edit("storage").set(
            "scene", json(R"({"scene1":0,"scene2":0,"scene3":1,"scene4":0,"scene5":0,"scene6":0,"scene7":1})"));
    });
    EXPECT_TRUE(Screen().showsPicture("Land/lava_4.png"));
    hub().setNowUseBackground(4);
    map().changeBackground(4, true);
    EXPECT_TRUE(Screen().showsPicture("Land/glacier_4.png"));
    // The view may show just one half of the background, so either picture will do.
    EXPECT_TRUE(Screen().showsPicture("Map/glacier_left.jpg") || Screen().showsPicture("Map/glacier_right.jpg"));
}

TEST_F(MapLoading, TheHeartbeatShowsItsNewsAndBrokenRepliesChangeNothing) {
    logIn("starter");
    // One message is put in place so that a reply that fails can be seen not to empty the list.
    hub().messageVector.resize(1);
    map().callback_inbox(json(R"({"return_code":1,"data":[]})"));
    EXPECT_EQ(hub().messageVector.size(), 1u);
    // No data at all, data that is a list instead of an object, and a message of category 2.
    for (const char* broken :
         {"{}", R"({"data":["logged"]})", R"({"data":{"message":{"content":"no!","category":2}}})"})
        map().call_breakHeart(json(broken));
    EXPECT_FALSE(shows("no!"));

    // A single reply with several kinds of news: the broadcast, the clan's invitation, both
    // notices and the login elsewhere each have to appear.
    map().call_breakHeart(json(R"({"data":{"message":{"content":"cast","category":0,"count":2},
        "invite":{"clan":{"message":"clan!"},"notice":["first","second"]},"logged":"elsewhere"}})"));
    game().frame();
    for (const char* text : {"cast", "clan!", "first", "second", "elsewhere"}) EXPECT_TRUE(shows(text)) << text;
    game().wait(8);
    // The broadcast goes away by itself within 8 s, while the clan's message stays.
    EXPECT_FALSE(shows("cast"));
    EXPECT_TRUE(shows("clan!"));
}

TEST_F(MapLoading, TheBackgroundSuitsThePlatformAndTheScreen) {
    logIn("starter");
    const Size window = Director::frameSize();
    // On platform 0 the frame size picks the picture, with a smaller one for 480 by 320. Platform
    // 4 uses the same small pictures for both sizes, enlarged four times.
    const struct {
        int platform;
        Size frame;
        int theme;
        const char *left, *right;
        float scale;
    } cases[] = {
        {0, {480, 320}, 5, "Map/ocean320_left.jpg", "Map/ocean320_right.jpg", 1},
        {0, {800, 480}, 5, "Map/ocean_left.jpg", "Map/ocean_right.jpg", 1},
        {4, {480, 320}, 3, "Map/sand_left480320.jpg", "Map/sand_right480320.jpg", 4},
        {4, {1280, 800}, 3, "Map/sand_left480320.jpg", "Map/sand_right480320.jpg", 4},
        {kSmallScreenPlatform, {1280, 800}, 1, "Map/sandy_left.jpg", "Map/sandy_right.jpg", 4},
    };
    for (const auto& c : cases) {
        hub().setDevice_platform(c.platform);
        // Platform and frame size are read when the background changes, so both are set before
        // that call.
        Director::setFrameSize(c.frame);
        map().changeBackground(c.theme, false);
        const auto shown = Screen().matching(Screen::Kind::Picture, c.left);
        const auto shownRight = Screen().matching(Screen::Kind::Picture, c.right);
        ASSERT_FALSE(shown.empty() && shownRight.empty()) << c.left;
        // The search may find just one half, so the other is reached through the parent, whose two
        // children are the left and the right half in that order.
        const auto& halves = (shown.empty() ? shownRight : shown).front().node->parent()->children();
        ASSERT_EQ(halves.size(), 2u) << c.left;
        const auto* left = dynamic_cast<const Sprite*>(halves[0].get());
        const auto* right = dynamic_cast<const Sprite*>(halves[1].get());
        EXPECT_THAT(left->frame()->name, EndsWith(c.left));
        EXPECT_THAT(right->frame()->name, EndsWith(c.right));
        EXPECT_EQ(left->scale(), c.scale) << c.left;
        EXPECT_EQ(left->position(), Vec2(0, 0));
        // The right half has to begin where the left one ends. Unscaled that is the left picture's
        // width; enlarged, it is 2048.
        EXPECT_EQ(right->position().x, c.scale == 1 ? left->width() : 2048) << c.right;
    }
    // The frame size belongs to the Director and would outlast this test, so the saved one is put
    // back.
    hub().setDevice_platform(0);
    Director::setFrameSize(window);

    // Fire over the lava, nothing over the lawn.
    map().changeBackground(2, true);
    game().wait(1);
    EXPECT_TRUE(Screen().showsPicture("changjing_huo"));
    map().changeBackground(0, true);
    game().wait(1);
    EXPECT_FALSE(Screen().showsPicture("changjing_huo"));
}
