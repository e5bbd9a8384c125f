#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pack {

/// A place in a source file. Line 0 stands for the whole file.
struct Location {
    std::string file;
    int line = 0;
    /// For a line that a definition put in place: the notes that name the lines which used it, innermost first.
    std::string uses;

    std::string text() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
    /// The note that names this place as one that led to a fault.
    std::string usedHere() const { return "\n" + text() + ": note: used here" + uses; }
};

/// How many of the lines that led to a fault in a definition or a part it names.
constexpr int kUsesNamed = 8;

/// A fault in the sources. It stops the build and is printed the way compilers print theirs.
class Error : public std::runtime_error {
public:
    Error(const Location& where, const std::string& message)
        : runtime_error(where.text() + ": error: " + message + where.uses) {}

    /// The same fault with a line that led to it, such as where a part was used. A repeat of the last such line is left
    /// out.
    Error(const Error& fault, const Location& from)
        : runtime_error(fault.endsWith(from) ? fault.what() : fault.what() + from.usedHere()),
          notes_(fault.notes_ + (fault.endsWith(from) ? 0 : 1)) {}

    int notes() const { return notes_; }

private:
    bool endsWith(const Location& from) const { return std::string_view(what()).ends_with(from.usedHere()); }

    int notes_ = 0;
};

}  // namespace pack
