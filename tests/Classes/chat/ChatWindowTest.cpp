/*
 * Feeds records straight into the chat window and checks the rows, lists, popups and emoticon
 * picker that result. Rows are found by walking the visible part of the scene tree, so hidden
 * lists and closed popups count as absent. The window is a single shared instance that outlasts
 * closing and reopening, and the helpers that open, close or drag run the clock on before
 * returning. Offsets are worked out from rows of 36 with 24 taken off the total.
 */
#include "Classes/support/PanelTest.h"
#include "chat/LumoBuildTalkingWindow.h"
#include "chat/TalkingChannel.h"
#include "chat/UserNameTips.h"
#include "core/Notifications.h"

using namespace engine;
using namespace testing;

namespace {

template <class T>
void collect(Node* node, std::vector<T*>& found) {
    // A hidden node ends the descent, so its children are left out even if their own flags say
    // visible.
    if (!node->isVisible()) return;
    if (auto* match = dynamic_cast<T*>(node)) found.push_back(match);
    for (Node* child : node->children()) collect(child, found);
}

/// The visible nodes of a class, in the order of the tree.
template <class T>
std::vector<T*> all(Node* root = Director::runningScene()) {
    std::vector<T*> found;
    collect(root, found);
    return found;
}

/// The labels of a row without their shadows: the tag, the name and then the runs.
std::vector<Label*> lettering(Node* row) {
    auto labels = all<Label>(row);
    // Black marks a shadow here, so a run of text that was really black would be dropped as well.
    // What remains can be indexed: 0 is the tag, 1 the name, 2 and up the text.
    std::erase_if(labels, [](const Label* label) { return label->color() == kBlack; });
    return labels;
}

class ChatWindow : public PanelTest {
protected:
    ChatWindow() {
        // Rows from the sender "me" count as the player's own because of this id.
        hub().setGID("me");
        hub().setClan_auth(kNoClanRole);
        Director::setFrameSize({800, 480});
        open();
    }

    static void open() {
        panelHost().addTalkingLayer();
        runSeconds(0.6f);
    }
    static void close() {
        tapPicture("button_exit_0.png");
        runSeconds(0.6f);
    }
    static LumoBuildTalkingWindow& window() { return *LumoBuildTalkingWindow::getInstance(); }
    static void hear(const std::string& text, TalkingChannelID channel = WorldChannel, const char* sender = "bo",
                     const char* clan = "") {
        // The sender's string serves as the record's first two fields, so a name doubles as the
        // id.
        window().sendMsgToUi({sender, sender, wireChannel(channel), text, "", clan});
    }
    // The texts are the row numbers from 0, by which a test can tell which rows have been dropped.
    static void fill(int rows) {
        for (int i = 0; i < rows; ++i) hear(std::to_string(i));
        runSeconds(0.2f);
    }
    static TalkingMessage* lastRow() { return all<TalkingMessage>().back(); }
    static ScrollView& list() { return *all<ScrollView>().front(); }
    static void drag(Vec2 from, Vec2 by, bool fling) {
        touch(Phase::Began, from);
        touch(Phase::Moved, from + by);
        // A second move to the same point makes the last step zero, so the list has no speed left
        // when the finger lifts. Without it the whole distance counts as the last step and the
        // list coasts on.
        if (!fling) touch(Phase::Moved, from + by);
        touch(Phase::Ended, from + by);
        runSeconds(0.8f);
    }
};

TEST_F(ChatWindow, RowsTakeTheColoursOfTheirSenderAndTheirCodes) {
    hear("hi", WorldChannel, "me");
    auto labels = lettering(lastRow());
    ASSERT_THAT(labels, SizeIs(3));
    EXPECT_EQ(labels[0]->color(), Color(160, 80, 20));
    EXPECT_EQ(labels[2]->color(), Color(230, 230, 210));
    EXPECT_EQ(lastRow()->height(), 36);

    // A code is # and the two characters after it. "#03" switches to green; "#-1", "#3x" and "#好#"
    // name nothing, so they vanish and leave the colour as it was. Each still ends a run, and the
    // line break becomes a space.
    hear("a#03bc#-1é😀#3xd\ne#好#");
    labels = lettering(lastRow());
    std::vector<std::pair<std::string, Color>> runs;
    for (const Label* label : labels) runs.emplace_back(label->text(), label->color());
    EXPECT_THAT(
        runs, ElementsAre(Pair("【世界】", Color(67, 136, 5)), Pair("bo:", Color(67, 136, 5)),
                          Pair("a", Color(102, 194, 21)), Pair("bc", kGreen), Pair("é😀", kGreen), Pair("d e", kGreen)));
}

TEST_F(ChatWindow, EmoticonsStandInTheTextAndLongMessagesWrap) {
    // An emoticon's code is its picture's number plus 10: 12 gives Emoticon_2 and 44 gives
    // Emoticon_34. The 45 lies past the last picture and falls back to Emoticon_0.
    hear("hello#12there#44#45");
    const auto pictures = all<Sprite>(lastRow());
    ASSERT_THAT(pictures, SizeIs(3));
    EXPECT_EQ(pictures[0]->frame()->name, "Emoticon_2.png");
    EXPECT_EQ(pictures[1]->frame()->name, "Emoticon_34.png");
    EXPECT_EQ(pictures[2]->frame()->name, "Emoticon_0.png");
    const auto labels = lettering(lastRow());
    // Text and picture adjoin with no gap: "hello" ends where the first picture starts, and
    // "there" starts where it ends.
    EXPECT_NEAR(labels[2]->boundingBox().maxX(), pictures[0]->boundingBox().x, 1.5f);
    EXPECT_NEAR(labels[3]->boundingBox().x, pictures[0]->boundingBox().maxX(), 1.5f);

    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "长";
    hear(fifty);
    // Two lines of 36. The tag and the name come first in the labels, so the wrapped text is in
    // the entries 2 and 3, and joining them shows that no character was lost at the break.
    EXPECT_EQ(lastRow()->height(), 72);
    const auto lines = lettering(lastRow());
    ASSERT_THAT(lines, SizeIs(4));
    EXPECT_EQ(lines[2]->text() + lines[3]->text(), fifty);
    EXPECT_NEAR(lines[2]->boundingBox().maxX(), list().width(), 13);
    EXPECT_EQ(lines[3]->position(), Vec2(-1, -35));
}

TEST_F(ChatWindow, RoutesRecordsAndCallsAttentionToWhispers) {
    // Channels 0 and 5 belong to no list and are dropped, while the clan's record must not turn up
    // in the list that is open.
    window().sendMsgToUi({.channel = 0, .content = "nowhere"});
    window().sendMsgToUi({.channel = 5, .content = "nowhere"});
    hear("ours", ClansChannel);
    EXPECT_THAT(all<TalkingMessage>(), IsEmpty());
    hear("notice", SystemChannel);
    window().sendMsgToUi({.content = "refused", .isError = true});
    EXPECT_THAT(textsOf(), IsSupersetOf({"【系统】", "notice", "refused"}));

    int shakes = 0;
    // Counts the calls for attention outside the window. While the window is open a whisper makes
    // the channel's button fade instead, and the notification is posted just when it is closed.
    Notifications::observe("TalkingButtonTip", {&scene(), [&] { ++shakes; }});
    const auto* button = window().find<MenuItem>({0, 4, 0, 7});
    hear("psst", WhisperChannel);
    runSeconds(0.4f);
    EXPECT_EQ(shakes, 0);
    EXPECT_LT(button->opacity(), 128);
    close();
    hear("psst", WhisperChannel);
    EXPECT_EQ(shakes, 1);

    popups().removeAllChildren();
    open();
    // The pointer was fetched before the window was taken off the screen, so this relies on the
    // window itself being kept and shown again. Opening the channel ends the fading.
    tap(button);
    runSeconds(0.4f);
    EXPECT_EQ(button->opacity(), 255);
    EXPECT_THAT(textsOf(), AllOf(Contains("psst"), Not(Contains("refused")), Contains("点击输入").Times(1)));
}

TEST_F(ChatWindow, AListKeepsItsNewestRowsAndFollowsThemUnlessFixed) {
    // One row more than a list holds: row "0" goes and "1" becomes the oldest.
    fill(251);
    ASSERT_THAT(all<TalkingMessage>(), SizeIs(250));
    EXPECT_EQ(lettering(all<TalkingMessage>().front()).back()->text(), "1");
    // The dropped row's space is not given back: the offset is 251 x 36 - 24 = 9012, as if all 251
    // rows were there.
    EXPECT_EQ(list().offset().y, 251 * 36 - 24);

    // Fixing holds the view still while rows arrive. After it is released the next row brings the
    // list to the end again, now 254 x 36 - 24 = 9120.
    tapPicture("Chatsprite_Fix_0.png");
    fill(2);
    EXPECT_EQ(list().offset().y, 251 * 36 - 24);
    tapPicture("Chatsprite_Fix_1.png");
    fill(1);
    EXPECT_EQ(list().offset().y, 254 * 36 - 24);
}

TEST_F(ChatWindow, AListIsDraggedAndFlungWithinItsEnds) {
    fill(2);
    drag({500, 200}, {0, 90}, false);
    // Two rows fit into the view, so the drag moves nothing and no scroll thumb appears.
    EXPECT_EQ(list().offset().y, 2 * 36 - 24);
    EXPECT_THAT(all<BlockScorlling>(), IsEmpty());

    fill(18);
    const float newest = 20 * 36 - 24, view = list().height();
    const struct {
        float by;
        bool fling;
        float offset;
    } drags[] = {
        {-100, false, newest - 100}, {-10, true, newest - 190}, {-60, true, view - 48},
        {-50, false, view - 24},     {90, true, newest},        {50, false, newest},
    };
    // Each drag starts where the last one ended. With 20 rows the newest end is 696: -100 leads to
    // 596, then a flick of -10 moves to 586 and coasts another 80 to 506. Towards the oldest rows
    // a flick may run 24 further than a slow drag, which is why those limits are view - 48 and
    // view - 24.
    for (const auto& [by, fling, offset] : drags) {
        drag({500, 200}, {0, by}, fling);
        EXPECT_NEAR(list().offset().y, offset, 0.01f) << by;
    }
    const BlockScorlling* thumb = all<BlockScorlling>().at(0);
    EXPECT_EQ(thumb->position().y, thumb->getLowerBoundary());

    // A tap, on a sender's name say, is no fling, however the last drag ended.
    drag({500, 200}, {0, -100}, false);
    drag({500, 200}, {0, -10}, true);
    tap({500, 200});
    runSeconds(0.8f);
    EXPECT_NEAR(list().offset().y, newest - 190, 0.01f);
}

TEST_F(ChatWindow, OnlyNamesThatCanBeSeenTakeTouches) {
    fill(30);
    const auto tapsOpenPopup = [](float fromY, float toY) {
        bool opened = false;
        for (TalkingMessage* row : all<TalkingMessage>()) {
            const Vec2 name = middleOf(lettering(row)[1]);
            if (name.y < fromY || name.y > toY) continue;
            tap(name);
            // Gathered over all the taps, because a popup opened by one tap need not survive the
            // next.
            opened |= !all<UserNameTips>().empty();
        }
        return opened;
    };
    // Rows scrolled out above the list are still in the tree with their names, but a tap there
    // must not reach them.
    EXPECT_FALSE(tapsOpenPopup(list().windowBox().maxY() + 1, 480));
    EXPECT_TRUE(tapsOpenPopup(100, 200));

    tapPicture("Chatsprite_Faces_0.png");
    EXPECT_THAT(all<UserNameTips>(), IsEmpty());
    // The open picker covers this strip, so names beneath it are out of reach until the second tap
    // on the button closes it.
    EXPECT_FALSE(tapsOpenPopup(100, 200));
    tapPicture("Chatsprite_Faces_0.png");
    EXPECT_TRUE(tapsOpenPopup(100, 200));

    close();
    EXPECT_FALSE(tapsOpenPopup(0, 480));
}

TEST_F(ChatWindow, TheSenderPopupOffersWhatFitsTheClans) {
    const struct {
        TalkingChannelID channel;
        const char* senderClan;
        int ownFlag, ownRole, lastEntry;
    } cases[] = {
        {ClansChannel, "1", 2, kClanCommander, UserNameTips::AddFriendTips},
        {WorldChannel, "1", -1, kNoClanRole, UserNameTips::VisitClansTips},
        {WorldChannel, "", 2, kClanCommander, UserNameTips::InviteClansTips},
        {WhisperChannel, "", 2, kClanCaptain, UserNameTips::InviteClansTips},
        {WorldChannel, "", 2, kClanMember, UserNameTips::AddFriendTips},
        {WorldChannel, "", -1, kClanCommander, UserNameTips::AddFriendTips},
    };
    for (const auto& c : cases) {
        hub().setClanFlag(c.ownFlag);
        hub().setClan_auth(c.ownRole);
        const RecvChatContents record{.channel = wireChannel(c.channel), .clanId = c.senderClan};
        // The entries differ at the end of the menu, so the last item's tag tells which ones were
        // offered.
        EXPECT_EQ(all<MenuItem>(create<UserNameTips>(make<MessageInfo>(record, true))).back()->tag(), c.lastEntry);
    }
}

TEST_F(ChatWindow, ThePickerTurnsItsPageAtHalfItsWidth) {
    const Rect picker = window().find({0, 6})->windowBox();
    const Vec2 firstButton{picker.x + 30, picker.maxY() - 40};
    const struct {
        float by;
        const char* input;
    } swipes[] = {
        {-0.4f, "#10"}, {-0.6f, "#10#28"}, {-2, "#10#28#28"}, {0.4f, "#10#28#28#28"}, {0.6f, "#10#28#28#28#10"}};
    // The input grows by the code of the page's first button: #10 on the first page, #28 on the
    // second. Swiping 0.4 of the width springs back and 0.6 turns the page, while two widths to
    // the left cannot pass the second page. The page is remembered between openings, as the fourth
    // swipe shows.
    for (const auto& [by, input] : swipes) {
        tapPicture("Chatsprite_Faces_0.png");
        drag(firstButton, {by * picker.width, 0}, false);
        tap(firstButton);
        EXPECT_THAT(textsOf(), Contains(input));
    }
}

}  // namespace
