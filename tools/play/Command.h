#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"

/// One line of a script: a command's name and its arguments. An argument that is not what is asked for throws a
/// Failure; they count from 1.
class Line {
public:
    /// Words part at blanks. Within double quotes blanks and # are plain, and \" \\ \n and \b are escapes.
    static Line parse(std::string_view text);

    Line(std::initializer_list<std::string> words) : words_(words) {}
    explicit Line(std::vector<std::string> words) : words_(std::move(words)) {}

    const std::vector<std::string>& words() const { return words_; }
    bool isBlank() const { return words_.empty(); }
    const std::string& name() const { return words_.front(); }

    /// An argument that is left out reads as "" or 0.
    std::string text(size_t index) const { return index < words_.size() ? words_[index] : ""; }
    float number(size_t index) const;
    int integer(size_t index) const { return static_cast<int>(number(index)); }
    double seconds(size_t index) const;
    /// Two arguments.
    engine::Vec2 point(size_t index) const { return {number(index), number(index + 1)}; }

    /// Throws unless there are as many arguments as `usage` has words; those in brackets may be left out.
    void checkAgainst(std::string_view usage) const;

private:
    std::vector<std::string> words_;
};

/// A row of a command table.
template <class Target>
struct Command {
    /// The name and then the arguments: "tap X Y".
    std::string_view usage;
    void (*run)(Target&, const Line&);
};

/// The row for the line, whose arguments are then checked; null if the table has none.
template <class Target>
const Command<Target>* findCommand(std::span<const Command<Target>> table, const Line& line) {
    for (const Command<Target>& command : table) {
        if (command.usage.substr(0, command.usage.find(' ')) != line.name()) continue;
        line.checkAgainst(command.usage);
        return &command;
    }
    return nullptr;
}
