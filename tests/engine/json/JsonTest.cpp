/*
 * Checks the JSON value type from parsing and writing to conversion, sharing and lookup. Parsing
 * gives a value or nothing, while reading from a parsed value never fails: a wrong type or a
 * missing member gives a default.
 */
#include "json/Json.h"

#include <gtest/gtest.h>

using engine::Json;

TEST(Json, WritesBackWhatItReadInOrder) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so whole numbers must be kept as
    // integers. The members are out of alphabetical order, and one has an empty name.
    const char* text = R"({"z":[1,-2.5,true,null],"":{"b":"城\n\"\u0001","a":9007199254740993},"t":1798306945.25})";
    EXPECT_EQ(Json::parse(text)->write(), text);
    EXPECT_EQ((*Json::parse(R"(["\u57ce"])"))[0].asString(), "城");
}

TEST(Json, RefusesAnythingButAWholeObjectOrArray) {
    const std::string whole = R"({"a":[1,{"b":"c"}],"d":1e3})";
    // Tries every proper prefix, the empty one included; only the final brace makes the text
    // whole.
    for (size_t cut = 0; cut < whole.size(); ++cut) EXPECT_FALSE(Json::parse(whole.substr(0, cut))) << cut;
    for (const char* text : {"5", "\"a\"", "null", "{}x", "[\"\xff\"]", "<html>"})
        EXPECT_FALSE(Json::parse(text)) << text;
    // The brackets match, so it is the depth that is refused; a parser recursing without a limit
    // could run out of stack here.
    EXPECT_FALSE(Json::parse(std::string(100000, '[') + std::string(100000, ']')));
}

TEST(Json, ConvertsLoosely) {
    // 0x100000005 keeps its low 32 bits, 5. 2^64 - 1 does not fit a signed 64-bit integer and
    // becomes the double 2^64. Text gives its leading number, so "12.5kg" is 12.5, and "true" is a
    // true flag but the number 0.
    const struct {
        Json node;
        int integer;
        double real;
        bool flag;
        const char* text;
    } cases[] = {
        {Json(), 0, 0, false, ""},
        {-2.75, -2, -2.75, true, "-2.75"},
        {3.0, 3, 3, true, "3"},
        {0x100000005, 5, 0x100000005, true, "4294967301"},
        {1e300, -1, 1e300, true, "1e+300"},
        {(*Json::parse("[18446744073709551615]"))[0], -1, 0x1p64, true, "18446744073709551616"},
        {"12.5kg", 12, 12.5, true, "12.5kg"},
        {"none", 0, 0, false, "none"},
        {"true", 0, 0, true, "true"},
        {true, 1, 1, true, "true"},
        {Json::object({{"a", 1}}), 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.write());
        EXPECT_EQ(c.node.asInt(), c.integer);
        EXPECT_EQ(c.node.asDouble(), c.real);
        EXPECT_EQ(c.node.asBool(), c.flag);
        EXPECT_EQ(c.node.asString(), c.text);
    }
    // Indexing a number, or the null that comes of it, gives null again, so a path can be followed
    // without checks.
    EXPECT_TRUE(Json(5)["a"][3]["b"].isNull());
}

TEST(Json, CopiesShareUntilOneChanges) {
    Json original = Json::object({{"map", Json::object({{"wall", 1}})}});
    Json copy = original;
    // Equal iterators mean that both values use the same storage; the edit below must part them
    // first.
    EXPECT_EQ(copy.begin(), original.begin());
    copy.edit("map").set("wall", 2);
    EXPECT_EQ(original["map"]["wall"].asInt(), 1);
    // The source lies inside the value being overwritten, so it must be secured before the old
    // content is let go. The member's name comes along with it.
    copy = copy["map"];
    EXPECT_EQ(copy.name(), "map");
    EXPECT_EQ(copy.write(), R"({"wall":2})");
}

TEST(Json, FindsMembersOfLargeObjectsAfterAnErase) {
    Json large;
    for (int i = 0; i < 40; ++i) large.set(std::to_string(i), i);
    // Erases by position, so the later members move down by one: "39" goes from 39 to 38, and
    // lookups by name must follow.
    large.erase(3);
    large.set("39", -1);
    EXPECT_EQ(large.size(), 39);
    EXPECT_FALSE(large.has("3"));
    EXPECT_EQ(large["20"].asInt(), 20);
    // The member is called "39" and the plain value has no name, so equality leaves names out.
    EXPECT_EQ(large[38], Json(-1));
}
