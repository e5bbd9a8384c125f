/*
 * Checks the byte streams and the UTF-8 helpers against bytes written out by hand, and reads back
 * what was written. Reading past the end, negative counts and lengths larger than the data are
 * ordinary input here and have to give zeros, nothing or a shortened text.
 */
#include <gmock/gmock.h>

#include "streams/ByteArrayOutputStream.h"
#include "streams/CONSTANT_Utf8.h"
#include "streams/InputStream.h"
#include "streams/Utf8.h"

using namespace particle;
using namespace std::string_literals;

namespace {

std::string written(const ByteArrayOutputStream& out) { return {out.GetBuffer(), out.GetBuffer() + out.GetCount()}; }

TEST(Streams, WholeNumbersFollowTheByteOrderButFloatsDoNot) {
    const struct {
        Endian endian;
        std::string bytes;
    } cases[] = {
        {Endian::Big, "\xFF\xFE\x0A\x0B\x0C\x0D\x80\0\0\0\0\0\0\x01"s},
        {Endian::Little, "\xFE\xFF\x0D\x0C\x0B\x0A\x01\0\0\0\0\0\0\x80"s},
    };
    for (const auto& c : cases) {
        // The float 1 and the double -2 are expected with their lowest byte first in both cases.
        const std::string bytes = c.bytes + "\0\0\x80\x3F"s + "\0\0\0\0\0\0\0\xC0"s;
        // Room for 4 bytes while 26 are written, so the buffer also grows along the way.
        ByteArrayOutputStream out(4, c.endian);
        out.WriteShort(-2);
        out.WriteInt(0x0A0B0C0D);
        out.WriteLong(INT64_MIN + 1);
        out.WriteFloat(1);
        out.WriteDouble(-2);
        EXPECT_EQ(written(out), bytes);

        InputStream in(bytes.data(), bytes.size(), c.endian);
        EXPECT_EQ(in.ReadShort(), -2);
        EXPECT_EQ(in.ReadInt(), 0x0A0B0C0D);
        EXPECT_EQ(in.ReadLong(), INT64_MIN + 1);
        EXPECT_EQ(in.ReadFloat(), 1);
        EXPECT_EQ(in.ReadDouble(), -2);
    }
}

TEST(Streams, BytesPastTheEndReadAsZero) {
    // The length given is 3, so the fourth byte must never show up in a result.
    InputStream in("\xFF\x12\x34\x56", 3, Endian::Big);
    EXPECT_EQ(in.ReadByte(), 255);
    in.Read(nullptr, -4);
    EXPECT_EQ(in.ReadInt(), 0x12340000);
    // The position counts the bytes asked for, 1 + 4, even beyond the end. Skipping INT32_MAX from
    // here would overflow an int if it were simply added.
    EXPECT_EQ(in.GetPosition(), 5);
    in.Skip(INT32_MAX);
    EXPECT_EQ(in.ReadLong(), 0);
}

TEST(Streams, TheBufferGrowsAndDropsItsHead) {
    const std::string bytes = std::string(63, 'x') + "yz" + std::string(200, '-');
    // The 64 bytes just fit. For 65 the buffer becomes twice as large plus one, 129; for 200 that
    // is too small, so it gets 201.
    for (const auto& [count, capacity] : {std::pair{64, 64}, {65, 129}, {200, 201}}) {
        ByteArrayOutputStream out(64, Endian::Big);
        out.Write(bytes.data(), count);
        EXPECT_EQ(out.GetCapacity(), capacity);
        out.RemoveHead(-1);
        out.RemoveHead(63);
        EXPECT_EQ(written(out), bytes.substr(63, count - 63));
        out.RemoveHead(1000);
        EXPECT_EQ(out.GetCount(), 0);
    }
}

TEST(Streams, TextsTravelBehindTheirLength) {
    ByteArrayOutputStream out(1, Endian::Big);
    CONSTANT_Utf8("aba").Write(out);
    // A negative length stands for no text at all: the text then equals null and holds no letters.
    out.WriteShort(-5);
    ASSERT_EQ(written(out), "\0\3aba\xFF\xFB"s);

    InputStream in(out.GetBuffer(), out.GetCount(), Endian::Big);
    CONSTANT_Utf8 text;
    text.Read(in);
    EXPECT_TRUE(text.Equal("aba"));
    EXPECT_EQ(text.IndexOf('a'), 0);
    EXPECT_EQ(text.LastIndexOf('a'), 2);
    text.Read(in);
    EXPECT_TRUE(text.Equal(nullptr));
    EXPECT_EQ(text.IndexOf('a'), -1);
}

TEST(Streams, ADamagedLengthTakesOnlyWhatIsThere) {
    InputStream in("\x7F\xFF\xFF\xFFxy", 6, Endian::Big);
    CONSTANT_Utf8 text;
    text.Read4HeadUTF(in);
    EXPECT_EQ(text.GetText(), "xy");
    EXPECT_GE(in.GetPosition(), 6);
}

TEST(Utf8, HashesBytesOrUnits) {
    EXPECT_EQ(UTF8CharHashCode("abc", 3), 96354u);
    EXPECT_EQ(UTF8Hash("abc"), 96354u);
    // Over the bytes, 195 * 31 + 169 = 6214; over the decoded text there is just one unit, 233.
    EXPECT_EQ(UTF8CharHashCode("\xC3\xA9", 2), 6214u);
    EXPECT_EQ(UTF8Hash("\xC3\xA9"), 233u);
}

TEST(Utf8, DecodesAndEncodes) {
    const char16_t units[] = {0x61, 0, 0x4E2D};
    char text[7];
    EXPECT_EQ(UTF8CharLen(units, 3), 6);
    // The zero unit takes two bytes, C0 80, so the text has no zero byte before its end. That
    // makes 1 + 2 + 3 bytes and the terminator, the 7 of the buffer.
    EXPECT_STREQ(Unicode2UTF8(units, 3, text), "a\xC0\x80\xE4\xB8\xAD");

    char16_t decoded[3];
    ASSERT_EQ(UTF8Len(text), 3);
    ConvertUtf8(text, decoded);
    EXPECT_THAT(decoded, testing::ElementsAreArray(units));
    // The E4 gives the upper bits, 4000, and the missing bytes count as zero.
    EXPECT_EQ(UTF2Unicode("\xE4\0hidden"), u"\x4000") << "a cut sequence ends the text";
    // The units are compared, not the bytes: C1 A1 is a longer spelling of 61, the letter a.
    EXPECT_TRUE(UTF8Comp("\xC1\xA1", "a"));
    EXPECT_FALSE(UTF8Comp("abc", "ab"));
}

}  // namespace
