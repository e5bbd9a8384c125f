/*
 * Reads a script into a tree of lines and fills in its loops and definitions. readScript cuts each
 * row at its bars, parses the first pieces as the indented tree, hangs the other pieces in as
 * children and then unrolls the `for` lines. Definitions::expand comes later, for one picture at a
 * time. Loops inside a definition are therefore unrolled before its options have values, and their
 * lists cannot depend on them.
 */
#include "pictures/Script.h"

#include <algorithm>

#include "core/Files.h"

namespace pack {
namespace {

using Values = std::map<std::string, std::string>;
constexpr int kDeepestNesting = 16;

/// `$name` ends at the first character that is no letter.
void substitute(std::string& text, const Values& values) {
    for (size_t at = 0; (at = text.find('$', at)) != text.npos;) {
        size_t end = at + 1;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
        const auto value = values.find(text.substr(at + 1, end - at - 1));
        if (value != values.end()) text.replace(at, end - at, value->second);
        // Goes on behind the inserted value, so a "$" inside a value is not replaced again.
        at += value != values.end() ? value->second.size() : 1;
    }
}

Line substituted(Line line, const Values& values) {
    for (auto& word : line.words) substitute(word, values);
    for (auto& [key, value] : line.attributes) substitute(value, values);
    for (auto& child : line.children) child = substituted(child, values);
    return line;
}

// "1..3,7" gives 1, 2, 3 and 7. A range that runs downwards gives nothing.
std::vector<std::string> itemsOf(const std::string& list, const Line& loop) {
    std::vector<std::string> items;
    for (const auto& item : split(list, ',')) {
        const size_t dots = item.find("..");
        if (dots == item.npos) {
            items.push_back(item);
            continue;
        }
        const int last = loop.toNumber(item.substr(dots + 2));
        for (int n = loop.toNumber(item.substr(0, dots)); n <= last; ++n) items.push_back(std::to_string(n));
    }
    return items;
}

// Lists run side by side and are not crossed: n=1..2 with c=a,b gives the rounds 1 a and 2 b.
// Crossing them takes nested loops.
std::vector<Values> roundsOf(const Line& loop) {
    std::vector<Values> rounds;
    for (const auto& [name, list] : loop.attributes) {
        const auto items = itemsOf(list, loop);
        if (!rounds.empty() && rounds.size() != items.size()) loop.fail("the lists differ in length");
        rounds.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) rounds[i][name] = items[i];
    }
    if (rounds.empty()) loop.fail("a list such as n=1..3 must follow 'for'");
    return rounds;
}

std::vector<Line> unrolled(const std::vector<Line>& lines) {
    std::vector<Line> result;
    for (const Line& line : lines) {
        if (line.word(0) != "for") {
            result.push_back(line);
            result.back().children = unrolled(line.children);
            continue;
        }
        // The outer values go in before the inner loops are unrolled, so an inner list may use an
        // outer name.
        for (const Values& values : roundsOf(line))
            std::ranges::move(unrolled(substituted(line, values).children), std::back_inserter(result));
    }
    return result;
}

/// The pieces of a row between its bars, without the comment.
std::vector<std::string> segmentsOf(const std::string& row) {
    // Starts with one piece, so even an empty row has a head. Bars and "//" inside quotes are
    // ordinary text, and the quotes stay in for the parser.
    std::vector<std::string> segments(1);
    bool quoted = false;
    for (size_t i = 0; i < row.size() && (quoted || row.compare(i, 2, "//") != 0); ++i) {
        quoted ^= row[i] == '"';
        if (row[i] == '|' && !quoted) {
            segments.emplace_back();
        } else {
            segments.back() += row[i];
        }
    }
    return segments;
}

/// Lets the faults of lines that a definition gave name the line that used it.
void markUse(std::vector<Line>& lines, const std::string& note) {
    for (Line& line : lines) {
        line.where.uses = note + line.where.uses;
        markUse(line.children, note);
    }
}

void addInlineLayers(std::vector<Line>& lines, const std::vector<std::vector<std::string>>& rows) {
    for (Line& line : lines) {
        // Existing children go first. The inserted ones carry the same row number, so visiting
        // them would insert the same pieces again without end.
        addInlineLayers(line.children, rows);
        const auto& segments = rows[line.where.line - 1];
        // In "A | b | c" with an indented d below it, the children become b, c, d: siblings in
        // written order, ahead of the indented ones.
        for (size_t i = 1; i < segments.size(); ++i)
            line.children.insert(line.children.begin() + i - 1, parseLine(segments[i], line.where));
    }
}

}  // namespace

std::vector<Line> readScript(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::string heads;
    // Every row adds exactly one line to `heads`, even when it is empty, so a parsed line's number
    // still finds its row.
    for (const auto& row : split(readFile(path), '\n')) heads += rows.emplace_back(segmentsOf(row))[0] + '\n';
    std::vector<Line> lines = parseSource(heads, path);
    addInlineLayers(lines, rows);
    return unrolled(lines);
}

// A later definition replaces an earlier one of the same name, so a script can override a shared
// one for the pictures that follow.
void Definitions::add(const Line& definition) { definitions_.insert_or_assign(definition.word(1), definition); }

// Works on the children of `line`, never on `line` itself. A definition that leads back to itself
// is caught by the depth limit.
void Definitions::expand(Line& line, int depth) const {
    if (depth > kDeepestNesting) throw Error({line.where.file, line.where.line}, "a definition uses itself");
    for (Line& use : line.children) {
        if (const auto found = definitions_.find(use.word(0)); found != definitions_.end()) {
            const Line& definition = found->second;
            Values values = definition.attributes;
            for (auto& [option, value] : values) {
                // The use's own value wins over the default. Options are then erased from the use,
                // and what remains, such as a position, applies to the group as a whole.
                value = use.text(option, value);
                use.attributes.erase(option);
            }
            // The words after a definition's name are its parameters: "define badge text" used as
            // "badge Hi" sets text to Hi. The use has no leading "define", hence the shift by one.
            for (size_t i = 2; i < definition.words.size(); ++i) values[definition.words[i]] = use.word(i - 1);
            std::vector<Line> layers = substituted(definition, values).children;
            if (depth < kUsesNamed) markUse(layers, use.where.usedHere());
            use.words = {"group"};
            // The definition's layers go first, so the children written at the use are painted
            // over them. The recursion below then expands any definitions among both.
            use.children.insert(use.children.begin(), layers.begin(), layers.end());
        }
        expand(use, depth + 1);
    }
}

}  // namespace pack
