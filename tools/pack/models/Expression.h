#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Source.h"

namespace pack::models {

/// A number, or a name that is no variable: a colour, a pattern, a part or a plain word. Names point into the sources.
struct Value {
    float number = 0;
    std::string_view name;
};

/// The variables in force, the innermost last. A part sees those of whatever uses it.
class Scope {
public:
    void set(std::string_view name, Value value) { variables_.emplace_back(name, value); }
    Value lookUp(std::string_view name) const;

    /// Runs `body` and forgets what it set.
    template <class Body>
    void nested(Body body) {
        const size_t size = variables_.size();
        body();
        variables_.resize(size);
    }

    /// Works out one word of `line`: + - * / % < > & | ! ( ) and the functions in Expression.cpp.
    Value evaluate(std::string_view text, const Line& line) const;
    float number(std::string_view text, const Line& line) const;
    /// Replaces each {expression} in the text by its value.
    std::string expand(std::string_view text, const Line& line) const;

private:
    std::vector<std::pair<std::string_view, Value>> variables_;
};

/// The length of the name that the text begins with, or 0.
size_t nameLength(std::string_view text);

}  // namespace pack::models
