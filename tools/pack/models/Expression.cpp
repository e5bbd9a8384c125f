/*
 * Evaluates the small expressions used in source lines, where a value is either a number or a bare
 * name. Parser works by recursive descent: chain() handles one level of operators and calls itself
 * for the tighter ones, down to operand(). Scope supplies the variables and is the way in, through
 * evaluate(), number() and expand(). Errors are reported at the given Line.
 */
#include "models/Expression.h"

#include <fmt/format.h>

#include <charconv>
#include <ranges>

#include "models/Noise.h"

namespace pack::models {
namespace {

/// Angles are in turns, so that sin(t) swings once in a clip.
const struct {
    std::string_view name;
    size_t arguments;
    float (*apply)(float, float);
} kFunctions[] = {
    {"sin", 1, [](float a, float) { return std::sin(2 * kPi * a); }},
    {"cos", 1, [](float a, float) { return std::cos(2 * kPi * a); }},
    {"abs", 1, [](float a, float) { return std::abs(a); }},
    {"floor", 1, [](float a, float) { return std::floor(a); }},
    {"min", 2, [](float a, float b) { return std::min(a, b); }},
    {"max", 2, [](float a, float b) { return std::max(a, b); }},
    {"chance", 2, [](float a, float b) { return chance(int(a), int(b)); }},
};

/// From the loosest binding to the tightest.
constexpr std::string_view kOperators[] = {"|", "&", "<>", "+-", "*/%"};

// Truth is 1 or 0, and any number but 0 counts as true. The default case is '%', whose result
// takes the sign of the left side: -1 % 3 is -1.
float operate(char sign, float a, float b) {
    switch (sign) {
        case '|': return a != 0 || b != 0;
        case '&': return a != 0 && b != 0;
        case '<': return a < b;
        case '>': return a > b;
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '/': return a / b;
        default: return std::fmod(a, b);
    }
}

// Consumes rest_ from the front while text_ stays whole for the error message. Blanks are not
// skipped, so "1 + 2" fails where "1+2" works. A parser serves for one call of whole().
class Parser {
public:
    Parser(std::string_view text, const Scope& scope, const Line& line)
        : text_(text), rest_(text), scope_(scope), line_(line) {}

    Value whole() {
        const Value value = chain(0);
        // Text left over is an error, and so is a result that is infinite or not a number, such as
        // 1/0.
        if (!rest_.empty() || !std::isfinite(value.number)) fail();
        return value;
    }

    float numberOf(Value value) const {
        if (!value.name.empty()) line_.fail(fmt::format("'{}' is not a number", value.name));
        return value.number;
    }

private:
    // In 1+2*3 the level of '+' reads 1, then lets the tighter level take 2*3 as its right side,
    // giving 7. The loop groups from the left, so 8-3-2 is 3. Without an operator the value passes
    // through untouched, which lets a name come out as a result.
    Value chain(size_t level) {
        if (level == std::size(kOperators)) return operand();
        Value left = chain(level + 1);
        while (!rest_.empty() && kOperators[level].find(rest_[0]) != std::string_view::npos) {
            const char sign = take(1)[0];
            left = {operate(sign, numberOf(left), numberOf(chain(level + 1)))};
        }
        return left;
    }

    Value operand() {
        // Signs apply to the next operand alone: !a<b means (!a)<b.
        if (accept('-')) return {-numberOf(operand())};
        if (accept('!')) return {float(numberOf(operand()) == 0)};
        if (accept('(')) {
            const Value inner = chain(0);
            if (!accept(')')) fail();
            return inner;
        }
        // Names are tried before numbers, so from_chars never gets to read "inf" or "nan" as a
        // number.
        if (const size_t length = nameLength(rest_)) {
            const std::string_view name = take(length);
            return accept('(') ? call(name) : scope_.lookUp(name);
        }
        float number = 0;
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
        if (error != std::errc()) fail();
        take(end - rest_.data());
        return {number};
    }

    Value call(std::string_view name) {
        std::vector<Value> values;
        do values.push_back(chain(0));
        while (accept(','));
        if (!accept(')')) fail();
        if (name == "pick" && values.size() > 1) {
            // The index is cut to a whole number and clamped to the choices: pick(5,a,b) gives b,
            // and a negative index gives a. All the choices have been evaluated by then.
            return values[1 + std::clamp<int>(numberOf(values[0]), 0, values.size() - 2)];
        }
        if (name == "is" && values.size() == 2) {
            // Works on names as well as numbers, whereas the operators and the functions in the
            // table take only numbers.
            return {float(values[0].name == values[1].name && values[0].number == values[1].number)};
        }
        for (const auto& function : kFunctions) {
            if (function.name != name || function.arguments != values.size()) continue;
            // With a single argument, front and back are the same value, and the function ignores
            // the second.
            return {function.apply(numberOf(values.front()), numberOf(values.back()))};
        }
        fail();
    }

    std::string_view take(size_t length) {
        const std::string_view taken = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return taken;
    }
    bool accept(char sign) { return rest_.starts_with(sign) && !take(1).empty(); }
    [[noreturn]] void fail() const { line_.fail(fmt::format("cannot work out '{}'", text_)); }

    std::string_view text_, rest_;
    const Scope& scope_;
    const Line& line_;
};

}  // namespace

size_t nameLength(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
    return std::ranges::find_if(text, [](unsigned char c) { return !std::isalnum(c) && c != '_'; }) - text.begin();
}

// Searches from the end, so a later variable hides an earlier one of the same name. An unknown
// name stands for itself, which is how plain words become values.
Value Scope::lookUp(std::string_view name) const {
    for (const auto& [variable, value] : variables_ | std::views::reverse) {
        if (variable == name) return value;
    }
    return {.name = name};
}

Value Scope::evaluate(std::string_view text, const Line& line) const { return Parser(text, *this, line).whole(); }

float Scope::number(std::string_view text, const Line& line) const {
    Parser parser(text, *this, line);
    return parser.numberOf(parser.whole());
}

// Replaces the first {...} and calls itself for the rest: with n = 2, "arm{n+1}_{n}" becomes
// "arm3_2". Numbers lose their fraction, braces do not nest, and text without a closed pair is
// returned as it is.
std::string Scope::expand(std::string_view text, const Line& line) const {
    const size_t open = text.find('{'), close = text.find('}', open);
    if (close == std::string_view::npos) return std::string(text);
    const Value value = evaluate(text.substr(open + 1, close - open - 1), line);
    return fmt::format("{}{}{}", text.substr(0, open),
                       value.name.empty() ? fmt::to_string(int(value.number)) : value.name,
                       expand(text.substr(close + 1), line));
}

}  // namespace pack::models
