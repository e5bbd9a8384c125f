/*
 * Sorts the statements of all model files into definitions, defaults and products, and answers
 * lookups by name. Parts and colours share one set of names, so a name has one meaning wherever it
 * is used. fingerprint joins the text of a statement with that of everything it can reach through
 * collectUses, so it changes when something the statement depends on does.
 */
#include "models/Library.h"

#include "core/Files.h"
#include "models/Expression.h"

namespace pack::models {
namespace {

Paint readPaint(const Line& line) {
    line.allow("gloss glow");
    const std::string& hex = line.word(2);
    // Only lower-case digits pass. This check also ensures that stoi below gets two valid digits:
    // '#ff8000' gives 1, 0.502 and 0.
    if (hex.size() != 7 || hex[0] != '#' || hex.find_first_not_of("0123456789abcdef", 1) != std::string::npos) {
        line.fail("a colour is written #rrggbb");
    }
    const auto channel = [&](int at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.f; };
    return {{channel(1), channel(3), channel(5)}, float(line.number("gloss", 0)), float(line.number("glow", 0))};
}

}  // namespace

std::shared_ptr<const Library> Library::load(const std::string& folder) {
    std::vector<Line> statements;
    for (const std::string& path : listFiles(folder, ".model")) {
        std::ranges::move(readSource(path), std::back_inserter(statements));
    }
    return std::make_shared<Library>(std::move(statements));
}

Library::Library(std::vector<Line> statements) {
    for (Line& line : statements) {
        // A copy, because the line it comes from is moved away below.
        const std::string kind = line.word(0);
        if (kind != "part" && kind != "colour") {
            (kind == "let" ? defaults_ : products_).push_back(std::move(line));
            continue;
        }
        const std::string name = line.word(1);
        if (const auto earlier = definitions_.find(name); earlier != definitions_.end()) {
            line.fail("'" + name + "' is already defined at " + earlier->second.where.text());
        }
        // Must come before the move on the next line, which empties the statement.
        if (kind == "colour") paints_[name] = readPaint(line);
        definitions_[name] = std::move(line);
    }
}

const Line* Library::part(std::string_view name) const {
    // Colours are among the definitions too, so they have to be ruled out here.
    const auto found = definitions_.find(name);
    return found == definitions_.end() || paint(name) ? nullptr : &found->second;
}

const Paint* Library::paint(std::string_view name) const {
    const auto found = paints_.find(name);
    return found == paints_.end() ? nullptr : &found->second;
}

std::string Library::fingerprint(const Line& statement) const {
    std::set<std::string_view> names;
    std::string text = statement.fingerprint();
    collectUses(statement, names);
    for (const Line& line : defaults_) {
        text += line.fingerprint();
        collectUses(line, names);
    }
    // The set is sorted, so the text does not depend on the order in which names were met.
    for (std::string_view name : names) text += definitions_.find(name)->second.fingerprint();
    return text;
}

std::string Library::fingerprint(const std::string& partName) const { return fingerprint(Line{.words = {partName}}); }

void Library::collectUses(const Line& statement, std::set<std::string_view>& names) const {
    const auto scan = [&](std::string_view text) {
        while (!text.empty()) {
            const size_t length = nameLength(text);
            const auto found = length ? definitions_.find(text.substr(0, length)) : definitions_.end();
            // A name is followed only when first met, which ends the search for parts that use
            // themselves or each other.
            if (found != definitions_.end() && names.insert(found->first).second) collectUses(found->second, names);
            // Steps over a whole name, or one other character. In 'wall+2' it looks up 'wall' and
            // never a piece of it such as 'all'.
            text.remove_prefix(std::max<size_t>(length, 1));
        }
    };
    for (const std::string& word : statement.words) scan(word);
    for (const auto& [key, value] : statement.attributes) scan(value);
    for (const Line& child : statement.children) collectUses(child, names);
}

}  // namespace pack::models
