/*
 * Checks the storage code on real files: the tests that touch the disk each work in their own
 * TemporaryFolder, write a file, read it back and compare. Where input is damaged or cut short,
 * they accept a refusal or the part before the break, but no altered content. Files keeps its list
 * of missing names between calls, so its test empties that list before filling it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "storage/DiskFile.h"
#include "storage/Files.h"
#include "storage/KeyValueStore.h"
#include "storage/Package.h"
#include "storage/PropertyList.h"
#include "storage/TemporaryFolder.h"
#include "storage/Xml.h"

using namespace engine;
using testing::ElementsAre;

TEST(Package, ReadsWhatZipWroteAndSurvivesDamage) {
    TemporaryFolder folder;
    const std::string story(5000, 'a'), path = folder.path() + "/app.zip";
    replaceDiskFile(folder.path() + "/assets/text/story.txt", story);
    replaceDiskFile(folder.path() + "/assets/x", "x");
    ASSERT_EQ(std::system(("cd " + folder.path() + " && zip -qr app.zip assets").c_str()), 0);
    // Zip compresses the 5000 equal letters but stores the single byte of x as it is, so the two
    // reads cover both kinds of entry.
    EXPECT_EQ(Package(path).read("text/story.txt"), story);
    EXPECT_EQ(Package(path).read("x"), "x");
    // A folder has an entry of its own in the archive, yet must not be read as a file.
    EXPECT_FALSE(Package(path).read("text"));

    const std::string whole = *readDiskFile(path);
    for (size_t at = 0; at < whole.size(); at += 7) {
        std::string flipped = whole;
        flipped[at] = static_cast<char>(~flipped[at]);
        // One copy has all bits of a single byte flipped, the other ends before that byte. A
        // refused read passes through value_or; a wrong story does not.
        for (const std::string& damaged : {flipped, whole.substr(0, at)}) {
            replaceDiskFile(path, damaged);
            EXPECT_EQ(Package(path).read("text/story.txt").value_or(story), story) << at;
        }
    }
}

TEST(Files, SpellsAPathOneWayAndReportsWhatIsMissingOnce) {
    EXPECT_EQ(Files::relativePath("../sheets/./a.png", "clips/tank/walk.xml"), "clips/sheets/a.png");
    EXPECT_EQ(Files::relativePath("a.png", "walk.xml"), "a.png");
    // Drops names left by earlier reads, which would spoil the exact match below.
    Files::takeMissing();
    EXPECT_FALSE(Files::read("no/such.png"));
    EXPECT_FALSE(Files::read("no/./such.png"));
    EXPECT_THAT(Files::takeMissing(), ElementsAre("file no/such.png"));
}

TEST(Xml, DeliversTextWholeAndKeepsWhatCameBeforeAnError) {
    struct Recorder : SaxReader {
        std::vector<std::string> events;
        void startElement(const std::string& name, const XmlAttributes& attributes) override {
            events.push_back("<" + name + attributes.text("n"));
        }
        void endElement(const std::string& name) override { events.push_back(name + ">"); }
        void textHandler(const std::string& text) override { events.push_back(text); }
    } recorder;
    // The end of input inside the tag c makes parse fail, so a is never closed, but the events
    // before that point stay.
    EXPECT_FALSE(recorder.parse("<a n='1'><b> x &amp;\ny </b><c"));
    EXPECT_THAT(recorder.events, ElementsAre("<a1", "<b", " x &\ny ", "b>"));
}

TEST(PropertyList, KeepsOrderAndGivesNullWhenCutOff) {
    const std::string list =
        "<plist><array><dict><key>z</key><integer>7</integer><key>at</key><dict><key>on</key><true/></dict></dict>"
        "</array></plist>";
    EXPECT_EQ(parsePropertyList(list).write(), R"([{"z":"7","at":{"on":true}}])");
    for (size_t cut = 0; cut < list.size(); cut += 11) EXPECT_TRUE(parsePropertyList(list.substr(0, cut)).isNull());
}

TEST(KeyValueStore, KeepsValuesExactlyAndSecretsPrivate) {
    TemporaryFolder folder;
    const std::string path = folder.path() + "/store.json";
    KeyValueStore store;
    store.open(path, true);
    store.setInteger("exitTime", 1798306945);
    store.setBool("music", false);
    // This byte is not valid UTF-8, and it must not make the flush fail.
    store.setString("broken", "\xff");
    ASSERT_TRUE(store.flush());

    store.open(path, true);
    EXPECT_EQ(store.getInteger("exitTime"), 1798306945);
    // The default is the opposite of the stored value, so a lost key would show.
    EXPECT_FALSE(store.getBool("music", true));
    EXPECT_TRUE(store.getBool("effects", true));
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(path).permissions(), perms::owner_read | perms::owner_write);
}

TEST(KeyValueStore, SetsADamagedFileAside) {
    TemporaryFolder folder;
    const std::string path = folder.path() + "/store.json";
    replaceDiskFile(path, "{\"name\":");
    KeyValueStore store;
    store.open(path);
    store.setString("name", "new");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readDiskFile(path + ".damaged"), "{\"name\":");
}
