/*
 * Builds small packages from sources given as text and checks the files that come out, the effect
 * of edits, the messages for faulty sources and the reuse of cached work. A Workshop holds the
 * sources: write() changes one, build() returns the files by name, fault() gives the message of a
 * build that fails, and packagePath() leads to the package on disk. Nearly all tests start from
 * kSources, whose entries refer to one another, so a change in one can show in the output of
 * another.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "assembly/Cache.h"
#include "core/Files.h"
#include "tools/pack/Workshop.h"

using namespace pack;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Both .pic files add to the sheet ui/S. The brackets make ok_0 and ok_1, which draw the icon from
// dot.svg, and the layout names a picture from each .pic file and the font.
const Texts kSources = {
    {"pictures/a.pic", "sheet ui/S folder=/\nok_[0,1] 60x30 | button red 确定 icon=dot\nfont f size=12\n"},
    {"pictures/b.pic", "sheet ui/S\nspot 20x10 | fill red inset=2,1,8,4\n"},
    {"pictures/dot.svg", R"svg(<symbol id="dot"><circle cx="32" cy="32" r="20" fill="url(#red)"/></symbol>)svg"},
    {"sounds/a.sound", "sound hiss\n  noise decay=0.1\n"},
    {"layouts/panels/A.lmbi", R"(<Layout><Item normal="ok_0.png" pressed="spot.png" font="f.fnt"/></Layout>)"},
    {"tutorial/t.plist", "<plist/>"},
};

TEST(Package, HoldsEveryKindOfSourceAndIsTheSameEachTime) {
    const Workshop first(kSources), second(kSources);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : first.build()) names.push_back(name);
    EXPECT_THAT(names, testing::IsSupersetOf({"ui/S.plist", "ui/S.png", "ok_0.png", "ok_1.png", "f.fnt", "f.png",
                                              "Audio/sfx/hiss.ogg", "panels/A.lmbi", "tutorial/t.plist"}));
    second.build();
    // Compares hashes, so a failure prints two short values and not two whole packages.
    EXPECT_EQ(hashOf(readFile(first.packagePath())), hashOf(readFile(second.packagePath())));
}

TEST(Package, ASheetSaysWhereItsTrimmedFramesLie) {
    const Texts files = Workshop(kSources).build();
    const std::string& list = files.at("ui/S.plist");
    // Cut at the frame's own key, so that the first braces found are its rectangle and not that of
    // a frame listed earlier.
    const std::string entry = list.substr(list.find("<key>spot.png"));
    PixelRect rect;
    ASSERT_EQ(std::sscanf(&entry[entry.find("{{")], "{{%d,%d},{%d,%d}}", &rect.x, &rect.y, &rect.width, &rect.height),
              4);
    // The inset leaves 20 - 2 - 8 = 10 by 10 - 1 - 4 = 5 units, which at scale 2 is 20 by 10
    // pixels. The size is still that of the untrimmed frame, 40 by 20, and the offset is twice the
    // insets 2 and 4.
    EXPECT_THAT(entry, HasSubstr("offset</key><string>{4,8}</string><key>size</key><string>{40,20}"));

    const Image sheet = decodeImage(files.at("ui/S.png"));
    EXPECT_EQ(sheet.scale, 2);
    // Opaque red in all 200 pixels: a rectangle off by one would take in something else.
    EXPECT_EQ(sheet.cropped(rect).pixels, std::vector<uint32_t>(20 * 10, 0xffff0000));
}

TEST(Package, SheetsOnOnePageShareItsPictureAndListTheirOwnFrames) {
    const Texts files = Workshop(Texts{{"pictures/p.pic",
                                        "sheet map/P page=pages/map\nred 20x10 | fill red\n"
                                        "sheet map/units/Q page=pages/map\nblue 10x10 | fill #0000ff\n"}})
                            .build();
    EXPECT_FALSE(files.contains("map/P.png"));
    const Image page = decodeImage(files.at("pages/map_0.png"));
    // The texture is named relative to the list, so the list one folder deeper needs one more
    // "../" to reach the same page.
    const struct {
        const char *list, *texture, *frame, *other;
        uint32_t colour;
    } sheets[] = {{"map/P.plist", "../pages/map_0.png", "red.png", "blue.png", 0xffff0000},
                  {"map/units/Q.plist", "../../pages/map_0.png", "blue.png", "red.png", 0xff0000ff}};
    for (const auto& sheet : sheets) {
        const std::string& list = files.at(sheet.list);
        EXPECT_THAT(list, HasSubstr(std::string("<key>texture</key><string>") + sheet.texture + "<"));
        EXPECT_THAT(list, testing::Not(HasSubstr(sheet.other)));
        const std::string entry = list.substr(list.find(std::string("<key>") + sheet.frame));
        PixelRect rect;
        ASSERT_EQ(
            std::sscanf(&entry[entry.find("{{")], "{{%d,%d},{%d,%d}}", &rect.x, &rect.y, &rect.width, &rect.height), 4);
        EXPECT_EQ(page.cropped(rect).pixels, std::vector<uint32_t>(rect.width * rect.height, sheet.colour))
            << sheet.frame;
    }
}

TEST(Package, AnEditShowsThroughTheCache) {
    // Most edits touch something that the changed file uses indirectly. The icon is drawn into
    // ok_0.png, and the font's line names no colour, yet kit.pic must alter it. The last two
    // differ only in the instrument, while the sound that plays it keeps its text.
    const struct {
        const char *path, *text, *changed;
    } edits[] = {
        {"pictures/b.pic", "sheet ui/S\nspot 20x10 | fill white\n", "ui/S.png"},
        {"pictures/dot.svg", R"(<symbol id="dot"><circle cx="32" cy="32" r="9"/></symbol>)", "ok_0.png"},
        {"pictures/kit.pic", "colour white #ffff00\ncolour ink #000000\ncolour red #ff0000\n", "f.png"},
        {"sounds/a.sound", "instrument i\n  sine 1\nsound hiss\n  i A4\n", "Audio/sfx/hiss.ogg"},
        {"sounds/a.sound", "instrument i\n  sine 2\nsound hiss\n  i A4\n", "Audio/sfx/hiss.ogg"},
    };
    const Workshop workshop(kSources);
    for (const auto& edit : edits) {
        // Edits stay in place from turn to turn, so the comparison is with a build made just
        // before this one.
        const Texts before = workshop.build();
        workshop.write(edit.path, edit.text);
        // Compared inside EXPECT_TRUE, which on failure does not print the bytes of both files.
        EXPECT_TRUE(workshop.build().at(edit.changed) != before.at(edit.changed)) << edit.text;
    }
}

TEST(Package, AFaultStopsTheBuildAtItsLineAndLeavesTheOldPackage) {
    // Each message is expected right behind the path of its source. The first case shows that a
    // frame's name must be unique across sheets, not just within one. "Aa" and "BB" collide in a
    // hash that multiplies by 31, as 65 * 31 + 97 and 66 * 31 + 66 are both 2112. Where a
    // definition or an instrument is at fault, the error names its line and a note names the line
    // that used it.
    const struct {
        const char *path, *text, *message;
    } faults[] = {
        {"pictures/c.pic", "sheet T\n\nspot 4x4 | fill",
         ":3: error: the frame 'spot.png' is also made by pictures/b.pic:2"},
        {"pictures/c.pic", "folder /\nok_0 4x4 | fill",
         ":2: error: the file 'ok_0.png' is also made by pictures/a.pic:2"},
        {"pictures/c.pic", "folder /\nAa 4x4 | fill\nBB 4x4 | fill", ":3: error: the file 'BB.png' has the name hash"},
        {"pictures/c.pic", "x 4x4 | fill", ":1: error: a 'sheet' or 'folder' line must come"},
        {"pictures/c.pic", "folder /\nx 4x4\n  fill\n  blob", ":4: error: there is no component 'blob'"},
        {"pictures/c.pic", "folder /\nx 4x4 | fill mauve", ":2: error: 'mauve' is not a colour"},
        {"pictures/c.pic", "folder /\nx 4x4 | fill radios=2", ":2: error: 'radios=' is not one of"},
        {"pictures/c.pic", "folder /\nx 4xwide | fill", ":2: error: 'wide' is not a number"},
        {"pictures/c.pic", "folder /\nx 4x4 | icon cat", ":2: error: there is no icon 'cat'"},
        {"pictures/c.pic", "folder /\nx 4x4 | model cat", ":2: error: there is no model 'cat'"},
        {"pictures/c.pic", "folder /\nx 4x4 | text \"open", ":2: error: a quotation mark is not closed"},
        {"pictures/c.pic", "for a=1..3 b=x,y\n  $a 4x4", ":1: error: the lists differ in length"},
        {"pictures/c.pic", "define a | a\nfolder /\nx 4x4 | a", ":1: error: a definition uses itself"},
        {"pictures/c.pic", "define a c | fill $c\nfolder /\nx 4x4 | a mauve",
         ":1: error: 'mauve' is not a colour\npictures/c.pic:3: note: used here"},
        {"sounds/b.sound", "instrument i\n  sine\nsound s\n  i H4", ":4: error: 'H4' is not a note"},
        {"sounds/b.sound", "sound s\n  sine 440 gain=0", ":1: error: 's' is silent"},
        {"sounds/b.sound", "instrument i\n  sine 1 at=-1\nsound s\n  i C4",
         ":2: error: this starts before the sound does\nsounds/b.sound:4: note: used here"},
        {"layouts/B.lmbi", "<Layout>\n<Sprite picture='no.png'/></Layout>",
         ":2: error: there is no frame or file 'no.png'"},
        {"layouts/B.lmbi", "<Layout>\n\n</Sprite>", ":3: error: mismatched tag"},
    };
    const Workshop workshop(kSources);
    const Texts good = workshop.build();
    for (const auto& fault : faults) {
        workshop.write(fault.path, fault.text);
        EXPECT_THAT(workshop.fault(), StartsWith(std::string(fault.path) + fault.message));
        // Takes the fault out again, or it could still be there when a later case with another
        // path is built and be reported in its place.
        workshop.write(fault.path, "");
    }
    // After 19 failed builds the package on disk still holds what the one good build put there.
    EXPECT_TRUE(readPackage(workshop.packagePath()) == good);
}

TEST(Cache, RunsAJobOnceUnlessItsEntryIsCutShort) {
    const Workshop workshop({});
    const std::string folder = workshop.packagePath() + ".cache";
    int runs = 0;
    // The output is the number of the run that made it, so the text tells a stored result from a
    // fresh one.
    const Job job{{}, "key", [&](Output& output) { output.addFile("run", std::to_string(++runs)); }};
    // Each call makes a new Cache on the same folder, so only what is on disk carries over. Had
    // the three equal jobs each run, the last would say "3" and not "1".
    const auto result = [&] { return Cache(folder).outputsOf({job, job, job}).back().files.at(0).bytes; };

    EXPECT_EQ(result(), "1");
    EXPECT_EQ(result(), "1");
    // The entry's file bears the job's key as its name. Cut to 20 bytes, it must be noticed as
    // incomplete and made anew, which is the second run.
    std::filesystem::resize_file(folder + "/key", 20);
    EXPECT_EQ(result(), "2");
}

}  // namespace
