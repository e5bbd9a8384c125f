/*
 * Splits a line of text into words and reads them as numbers, calling fail() with a message for
 * malformed input. Parsing comes first; the usage check and the number readers then work on the
 * stored words.
 */
#include "Command.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Text.h"
#include "headless/Failure.h"
#include "json/Json.h"

namespace {

constexpr std::string_view kBlanks = " \t\r";

/// A quoted word is written as a JSON string.
std::string takeQuoted(std::string_view& text) {
    size_t end = 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    const auto parsed = engine::Json::parse(fmt::format("[{}]", text.substr(0, end + 1)));
    if (!parsed) fail("a quoted text is not closed, or has an unknown escape");
    text.remove_prefix(end + 1);
    return (*parsed)[0].asString();
}

}  // namespace

Line Line::parse(std::string_view text) {
    std::vector<std::string> words;
    while (true) {
        text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
        // A "#" starts a comment only at the start of a word; "a#b" stays whole.
        if (text.empty() || text.front() == '#') return Line(std::move(words));
        if (text.front() == '"') {
            words.push_back(takeQuoted(text));
        } else {
            text.remove_prefix(words.emplace_back(text.substr(0, text.find_first_of(kBlanks))).size());
        }
    }
}

float Line::number(size_t index) const {
    constexpr float kLargest = 1e9;
    // An optional word that was left out reads as 0.
    if (index >= words_.size()) return 0;
    const std::string& word = words_[index];
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "3x" fails. The negated comparison also refuses NaN.
    if (error != std::errc() || *end != '\0' || !(std::abs(value) <= kLargest)) fail("\"{}\" is not a number", word);
    return value;
}

double Line::seconds(size_t index) const {
    if (number(index) < 0) fail("time cannot run backwards");
    return number(index);
}

void Line::checkAgainst(std::string_view usage) const {
    // Each optional word needs its own bracket: "a B [C]" allows 2 or 3 words.
    const size_t most = engine::split(usage, " ").size(), least = most - std::ranges::count(usage, '[');
    if (words_.size() < least || words_.size() > most) fail("usage: {}", usage);
}
