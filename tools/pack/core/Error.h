#pragma once

#include <stdexcept>
#include <string>

namespace pack {

/// A place in a source file. Line 0 stands for the whole file.
struct Location {
    std::string file;
    int line = 0;

    std::string text() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
};

/// A fault in the sources. It stops the build and is printed the way compilers print theirs.
class Error : public std::runtime_error {
public:
    Error(const Location& where, const std::string& message) : runtime_error(where.text() + ": error: " + message) {}
};

}  // namespace pack
