#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"

namespace pack {

/// One statement of a source file: `word word "two words" key=value key="two words"`, with the statements indented
/// below it. `//` starts a comment. Whatever is missing or malformed throws an Error that names the line.
struct Line {
    Location where;
    std::vector<std::string> words;
    std::map<std::string, std::string> attributes;
    std::vector<Line> children;

    const std::string& word(size_t index) const;
    double number(size_t index) const { return toNumber(word(index)); }

    bool has(const std::string& key) const { return attributes.contains(key); }
    const std::string& text(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    double number(const std::string& key) const { return toNumber(text(key)); }
    double number(const std::string& key, double fallback) const { return has(key) ? number(key) : fallback; }
    /// `key=1,2.5,3`; empty without the key.
    std::vector<double> numbers(const std::string& key) const;

    double toNumber(std::string_view text) const;
    /// Fails on any attribute that is not among the space-separated `keys`.
    void allow(std::string_view keys) const;
    [[noreturn]] void fail(const std::string& message) const { throw Error(where, message); }

    /// The statement and its children without comments or line numbers: what a job's inputs should hold.
    std::string fingerprint() const;
};

Line parseLine(std::string_view text, const Location& where);
std::vector<Line> parseSource(std::string_view text, const std::string& file);
std::vector<Line> readSource(const std::string& path);

std::vector<std::string> split(std::string_view text, char separator);

}  // namespace pack
