/*
 * Parses the indented text format into a tree of Line statements and gives checked access to their
 * words and attributes. parseSource() splits the text into rows, parseLine() cuts a row into
 * tokens, and the indent then decides which statement a row belongs to. Errors are raised through
 * Line::fail, which adds the file and line number.
 */
#include "core/Source.h"

#include <algorithm>
#include <charconv>

#include "core/Files.h"

namespace pack {
namespace {

constexpr const char* kBlanks = " \t\r";

/// Moves the first word or attribute of `rest` into the line.
void takeToken(std::string_view& rest, Line& line) {
    std::string key, value;
    bool quoted = false;
    for (; !rest.empty() && (quoted || !std::isspace(static_cast<unsigned char>(rest[0]))); rest.remove_prefix(1)) {
        if (rest[0] == '"') {
            quoted = !quoted;
        } else if (rest[0] == '=' && !quoted && key.empty() && !value.empty()) {
            // The key was empty, so the swap also clears the value for what follows.
            key.swap(value);
        } else {
            value += rest[0];
        }
    }
    if (quoted) line.fail("a quotation mark is not closed");
    if (key.empty()) {
        line.words.push_back(value);
    } else if (!line.attributes.emplace(key, value).second) {
        line.fail("'" + key + "' is given twice");
    }
}

}  // namespace

Line parseLine(std::string_view rest, const Location& where) {
    Line line{where};
    for (size_t start; (start = rest.find_first_not_of(kBlanks)) != rest.npos;) {
        rest.remove_prefix(start);
        // Looked for only where a token starts, so a//b remains one word.
        if (rest.starts_with("//")) break;
        takeToken(rest, line);
    }
    return line;
}

const std::string& Line::word(size_t index) const {
    if (index >= words.size())
        fail(words.empty() ? "a word is missing" : "something must follow '" + words.back() + "'");
    return words[index];
}

const std::string& Line::text(const std::string& key) const {
    if (!has(key)) fail("'" + key + "=' is missing");
    return attributes.at(key);
}

std::string Line::text(const std::string& key, const std::string& fallback) const {
    return has(key) ? text(key) : fallback;
}

std::vector<double> Line::numbers(const std::string& key) const {
    std::vector<double> values;
    // Without the key the text is empty and split() returns no items. An empty item, as in 1,,2,
    // fails in toNumber().
    for (const auto& item : split(text(key, ""), ',')) values.push_back(toNumber(item));
    return values;
}

double Line::toNumber(std::string_view text) const {
    double value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // The second test refuses trailing text such as 3px, of which from_chars would read just the
    // 3.
    if (error != std::errc() || end != text.end()) fail("'" + std::string(text) + "' is not a number");
    return value;
}

void Line::allow(std::string_view keys) const {
    const auto allowed = split(keys, ' ');
    for (const auto& [key, value] : attributes) {
        if (std::ranges::count(allowed, key) == 0) fail("'" + key + "=' is not one of: " + std::string(keys));
    }
}

// Quotes and braces keep different trees apart: b below a gives "a"{"b"{}}, b beside a gives
// "a"{}"b"{}. Attributes come in the map's order, so rearranging them in the source changes
// nothing.
std::string Line::fingerprint() const {
    std::string all;
    for (const auto& word : words) all += '"' + word + '"';
    for (const auto& [key, value] : attributes) all += key + "=\"" + value + '"';
    all += '{';
    for (const auto& child : children) all += child.fingerprint();
    return all + '}';
}

std::vector<Line> parseSource(std::string_view text, const std::string& file) {
    std::vector<Line> top;
    // The pointers stay valid because a list grows only after the statements in it have been
    // popped from here.
    std::vector<std::pair<size_t, Line*>> open;  // the statements that may still get children, with their indents
    int number = 0;
    for (const auto& row : split(text, '\n')) {
        Line line = parseLine(row, {file, ++number});
        if (line.words.empty() && line.attributes.empty()) continue;
        const size_t indent = row.find_first_not_of(kBlanks);
        while (!open.empty() && open.back().first >= indent) open.pop_back();
        auto& siblings = open.empty() ? top : open.back().second->children;
        open.emplace_back(indent, &siblings.emplace_back(std::move(line)));
    }
    return top;
}

std::vector<Line> readSource(const std::string& path) { return parseSource(readFile(path), path); }

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> items;
    // Empty text has no items, but a trailing separator adds an empty one: "a," gives "a" and "".
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        items.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

}  // namespace pack
