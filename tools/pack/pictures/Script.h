#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Source.h"

namespace pack {

/// Reads a ".pic" file. `a | b | c` on one line is short for `a` with `b` and `c` indented below it, and
/// `for x=1..3 y=a,b,c` repeats its children with `$x` and `$y` filled in.
std::vector<Line> readScript(const std::string& path);

/// Components made of other components: `define NAME PARAMETER... OPTION=DEFAULT...` and its layers.
class Definitions {
public:
    void add(const Line& definition);
    /// Turns each use of a definition among the line's children into a `group` of that definition's layers.
    void expand(Line& line, int depth = 0) const;

private:
    std::map<std::string, Line> definitions_;
};

}  // namespace pack
