/*
 * Holds the table that ties each command's written form to the code that carries it out on the
 * game. Word 0 of a line is the command's name, so arguments count from 1. A command reports by
 * filling the player's output and gives up by calling fail, whose text goes back with the reply.
 * Short commands are lambdas in the table; those with checks or several steps are functions above
 * it.
 */
#include "Player.h"
#include "data/DataManager.h"
#include "headless/Failure.h"
#include "headless/Town.h"
#include "headless/TutorialArrow.h"

using namespace engine;
using enum Screen::Kind;

namespace {

// Reads two neighbouring words, so index 3 takes words 3 and 4.
Tile tileAt(const Line& line, size_t index) { return {line.integer(index), line.integer(index + 1)}; }

// Waits until at least one match is on the screen. Without a second argument the game's usual
// patience applies; "expect Ready 5" waits up to 5 seconds. The condition builds a new Screen each
// time, so it sees what has changed since the last look.
void expectShown(Player& player, Screen::Kind kind, const Line& line) {
    const float patience = line.text(2).empty() ? HeadlessGame::kPatience : line.seconds(2);
    if (!player.game.waitUntil([&] { return !Screen().matching(kind, line.text(1)).empty(); }, patience)) {
        fail("\"{}\" did not show within {} s", line.text(1), patience);
    }
}

// Passes at the first look that finds no match, so it also serves to wait for something to go
// away. It does not watch whether the text comes back afterwards.
void expectAbsent(Player& player, Screen::Kind kind, const Line& line) {
    if (!player.game.waitUntil([&] { return Screen().matching(kind, line.text(1)).empty(); }, line.seconds(2))) {
        fail("\"{}\" is on the screen", line.text(1));
    }
}

void expectTown(Player& player, const Line&) {
    if (!town::await(player.game)) fail("the player's town did not appear");
}

// For "drag-tile 3 4 7 8" the drag starts at tile (3, 4) and ends at tile (7, 8).
void dragTile(Player& player, const Line& line) { town::drag(player.game, tileAt(line, 1), tileAt(line, 3)); }

void pinch(Player& player, const Line& line) {
    // Written as a negation so that NaN is refused along with zero and negative factors: every
    // comparison with NaN is false.
    if (!(line.number(3) > 0)) fail("fingers spread by a factor above 0, not {}", line.text(3));
    player.game.pinch(line.point(1), line.number(3));
}

void monkey(Player& player, const Line& line) {
    // Zero is let through and asks for no moves.
    if (line.integer(1) < 0) fail("a count cannot be negative");
    playLikeAMonkey(player, line.integer(1));
}

void listTexts(Player& player, const Line&) {
    // Set before the loop, so that a screen without texts answers with an empty list and not with
    // an unset value.
    player.output = Json::array();
    for (const Screen::Item& item : Screen().all(Text)) player.output.add(item.name);
}

// Answers with one object, which also says whether the town is shown at the moment the figures are
// read.
void tellFigures(Player& player, const Line&) {
    player.output =
        Json::object({{"uid", hub().getUID()}, {"atHome", town::isShown()}, {"figures", town::gameFigures()}});
}

// clang-format off
constexpr Command<Player> kCommands[] = {
    {"wait SECONDS",             [](Player& p, const Line& l) { p.game.wait(l.seconds(1)); }},
    {"skip SECONDS",             [](Player& p, const Line& l) { p.game.skip(l.seconds(1)); }},
    {"background SECONDS",       [](Player& p, const Line& l) { p.game.stayInBackground(l.seconds(1)); }},
    {"tap X Y",                  [](Player& p, const Line& l) { p.game.tap(l.point(1)); }},
    {"hold X Y SECONDS",         [](Player& p, const Line& l) { p.game.hold(l.point(1), l.seconds(3)); }},
    {"drag X1 Y1 X2 Y2 SECONDS", [](Player& p, const Line& l) { p.game.drag(l.point(1), l.point(3), l.seconds(5)); }},
    {"pinch X Y FACTOR",         pinch},
    {"type TEXT",                [](Player& p, const Line& l) { p.game.type(l.text(1)); }},
    {"tap-text TEXT [NTH]",      [](Player& p, const Line& l) { p.game.tapOn(Text, l.text(1), l.integer(2)); }},
    {"tap-picture NAME [NTH]",   [](Player& p, const Line& l) { p.game.tapOn(Picture, l.text(1), l.integer(2)); }},
    {"tap-tile M N",             [](Player& p, const Line& l) { p.game.tap(town::reach(p.game, tileAt(l, 1))); }},
    {"hold-tile M N SECONDS",    [](Player& p, const Line& l) { p.game.hold(town::reach(p.game, tileAt(l, 1)), l.seconds(3)); }},
    {"drag-tile M1 N1 M2 N2",    dragTile},
    {"tap-arrow",                [](Player& p, const Line&) { p.game.tap(whereTheArrowPoints(p.game)); }},
    {"hold-arrow SECONDS",       [](Player& p, const Line& l) { p.game.hold(whereTheArrowPoints(p.game), l.seconds(1)); }},
    {"close-notice",             [](Player& p, const Line&) { town::closeNotice(p.game); }},
    {"spoil-replies PERCENT",    [](Player& p, const Line& l) { p.output = p.game.spoilReplies(p.chance(), l.integer(1)); }},
    {"record-at-rest",           [](Player& p, const Line&) { p.atRest.emplace(p.game, p.dataFolder + "/" + kAtRestFile); }},
    {"monkey COUNT",             monkey},

    {"expect TEXT [SECONDS]",            [](Player& p, const Line& l) { expectShown(p, Text, l); }},
    {"expect-no TEXT [SECONDS]",         [](Player& p, const Line& l) { expectAbsent(p, Text, l); }},
    {"expect-picture NAME [SECONDS]",    [](Player& p, const Line& l) { expectShown(p, Picture, l); }},
    {"expect-no-picture NAME [SECONDS]", [](Player& p, const Line& l) { expectAbsent(p, Picture, l); }},
    {"expect-town",                      expectTown},

    {"shot NAME", [](Player& p, const Line& l) { p.game.saveScreenshot(p.shotFolder + "/" + l.text(1) + ".png"); }},
    {"dump",      [](Player& p, const Line&) { p.output = Screen().toJson(); }},
    {"texts",     listTexts},
    {"figures",   tellFigures},
};
// clang-format on

}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it, and pointers
// into it, as long as the process runs.
std::span<const Command<Player>> Player::commands() { return kCommands; }
