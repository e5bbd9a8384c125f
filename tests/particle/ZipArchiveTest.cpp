/*
 * Runs the archive reader against real archives, whole, piped, cut short and patched byte by byte.
 * The fixture packs a small tree into made.zip and keeps its content in `bytes`; a test passes a
 * changed copy to open(), which writes it to test.zip and reads that. Streams and unpacking are
 * then compared with the text and picture that went in. It needs a shell with `zip` on its path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "package/FileInputStream.h"
#include "package/Folders.h"
#include "package/ResourceInputStream.h"

using namespace particle;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

std::string contentOf(const InputStream& stream) { return {stream.GetData(), stream.GetData() + stream.GetLength()}; }

/// Archives made by the `zip` program, which the tests then damage.
class ZipArchiveTest : public testing::Test {
protected:
    // Offsets in a record of the central directory.
    enum Field { kMethod = 10, kCompressedSize = 20, kUncompressedSize = 24, kName = 46 };

    void SetUp() override {
        // mkdtemp() writes the name it chose over the X's in `folder` itself, so the paths below
        // must be built after it.
        ASSERT_TRUE(mkdtemp(folder.data()));
        for (int i = 0; i < 200; ++i) longText += std::to_string(i * i);
        fs::create_directories(folder + "/assets/fx");
        fs::create_directories(out());
        write("assets/fx/long.bin", longText);
        write("assets/pic.PNG", std::string(100, 'p'));
        write("Aa", "first");
        write("BB", "hashes like Aa");
        // `-n .PNG` stores the picture uncompressed, which lets a stream view it inside the
        // archive, while long.bin is deflated. `-z` takes the archive comment from the echo; it
        // starts with PK, as the zip signatures do.
        const auto command = "cd " + folder + " && echo 'PK a comment' | zip -qrz -n .PNG made.zip assets Aa BB";
        ASSERT_EQ(std::system(command.c_str()), 0);
        bytes = read("made.zip");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string out() const { return folder + "/out"; }
    void write(const std::string& name, const std::string& content) const {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before anyone opens the file.
        std::ofstream(folder + '/' + name) << content;
    }
    std::string read(const std::string& name) const {
        return contentOf(FileInputStream(folder + '/' + name, Endian::Big));
    }
    ZipArchive open(const std::string& archive) const {
        write("test.zip", archive);
        return ZipArchive(folder + "/test.zip");
    }
    std::string patched(const std::string& entry, Field field, const std::string& value) const {
        // The central directory follows the file data, so the last occurrence of a name is the one
        // there. Going back 46 bytes from it reaches the start of its record. The value replaces
        // as many bytes as it has, so no offset moves.
        return std::string(bytes).replace(bytes.rfind(entry) - kName + field, value.size(), value);
    }

    std::string folder = testing::TempDir() + "zip-XXXXXX";
    std::string longText, bytes;
};

TEST_F(ZipArchiveTest, CopiesFilesAndViewsPictures) {
    const ZipArchive archive = open(bytes);
    size_t offset = 0, packed = 0, whole = 0;
    ASSERT_TRUE(archive.GetFileInfo("assets/fx/long.bin", offset, packed, whole));
    EXPECT_LT(packed, whole);
    EXPECT_EQ(contentOf(ResourceInputStream(archive, "fx/long.bin", Endian::Big)), longText);

    ASSERT_TRUE(archive.GetFileInfo("assets/pic.PNG", offset, packed, whole));
    const ResourceInputStream picture(archive, "pic.PNG", Endian::Big);
    // A stored file is not copied: its stream points into the archive's memory, so the archive has
    // to outlive the stream.
    EXPECT_EQ(picture.GetData(), archive.GetArchiveData() + offset);
    EXPECT_EQ(contentOf(picture), std::string(100, 'p'));

    EXPECT_EQ(ResourceInputStream(archive, "absent", Endian::Big).GetLength(), 0);
    // Both names give 2112 in a multiply-by-31 hash (65*31+97 and 66*31+66), and a lookup of one
    // is answered with the other.
    EXPECT_EQ(archive.Find("Aa")->name, "BB");
}

TEST_F(ZipArchiveTest, ReadsAnArchiveWrittenToAPipe) {
    // Without seeking, `zip` leaves the sizes out of the local headers and puts them behind the data.
    const auto command = "cd " + folder + " && zip -qr -n .PNG - assets | cat > piped.zip";
    // `cat` keeps the output of `zip` a pipe; redirected straight into the file, it would be
    // seekable.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const ZipArchive archive = open(read("piped.zip"));
    EXPECT_EQ(contentOf(ResourceInputStream(archive, "fx/long.bin", Endian::Big)), longText);
    EXPECT_EQ(contentOf(ResourceInputStream(archive, "pic.PNG", Endian::Big)), std::string(100, 'p'));
}

TEST_F(ZipArchiveTest, ADamagedEntryGivesAnEmptyStream) {
    const struct {
        const char *what, *name;
        Field field;
        std::string value;
    } cases[] = {
        {"the deflate stream stops early", "fx/long.bin", kCompressedSize, "\x60\0"s},
        {"the content is shorter", "fx/long.bin", kUncompressedSize, "\0\x10"s},
        {"the content is longer", "fx/long.bin", kUncompressedSize, "\x10\0"s},
        {"unknown method", "fx/long.bin", kMethod, "\x0C"},
        {"the picture ends outside", "pic.PNG", kCompressedSize, "\xFF\xFF\xFF"},
    };
    // Sizes are little-endian and long.bin has 854 bytes: "\0\x10" claims 4096, more than there
    // is, and "\x10\0" claims 16, fewer. The s suffix keeps the zero bytes, at which a plain
    // literal would end.
    for (const auto& c : cases) {
        const ZipArchive archive = open(patched("assets/"s + c.name, c.field, c.value));
        ASSERT_TRUE(archive.ExistFile("assets/"s + c.name));
        EXPECT_EQ(ResourceInputStream(archive, c.name, Endian::Big).GetLength(), 0) << c.what;
        EXPECT_FALSE(archive.UncompressTo(out())) << c.what;
    }
}

TEST_F(ZipArchiveTest, SurvivesAnyCutAndAnyChangedByte) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The end record takes 22 bytes from its signature. A cut before its end must leave no
        // entries; a later one shortens just the comment, so nothing is asked of it.
        if (i < bytes.rfind("PK\5\6") + 22) {
            EXPECT_EQ(open(bytes.substr(0, i)).GetArchiveCount(), 0) << i;
        }
        const ZipArchive archive = open(std::string(bytes).replace(i, 1, "\xFF"));
        const auto content = archive.UncompressFile("assets/fx/long.bin");
        // A changed byte may make the file unreadable, but content that does come back must have
        // its full length.
        EXPECT_EQ(content ? content->size() : longText.size(), longText.size()) << i;
        EXPECT_LE(contentOf(ResourceInputStream(archive, "pic.PNG", Endian::Big)).size(), bytes.size());
    }
}

TEST_F(ZipArchiveTest, UnpacksOnlyInsideAnExistingFolder) {
    EXPECT_FALSE(open(bytes).UncompressTo(folder + "/absent"));
    // These names have 14 characters, as "assets/pic.PNG" has, so they fit its place in the record
    // exactly.
    for (const char* name : {"../escaped.txt", "a/../../escape", "/tmp/escaped.x"})
        EXPECT_FALSE(open(patched("assets/pic.PNG", kName, name)).UncompressTo(out())) << name;
    EXPECT_FALSE(fs::exists(folder + "/escaped.txt"));
    EXPECT_FALSE(fs::exists(folder + "/escape"));

    EXPECT_TRUE(open(bytes).UncompressTo(out()));
    EXPECT_EQ(read("out/assets/fx/long.bin"), longText);
    // Unpacking gives Aa its own content, although Find() answers for it with BB.
    EXPECT_EQ(read("out/Aa"), "first");
}

TEST_F(ZipArchiveTest, MakesMissingParents) {
    EXPECT_TRUE(zipmakedir(out() + "/b/c/"));
    EXPECT_TRUE(fs::is_directory(out() + "/b/c"));
    EXPECT_FALSE(zipmakedir(""));
    EXPECT_FALSE(zipmakedir(out() + '/' + std::string(128, 'x')));
}

}  // namespace
