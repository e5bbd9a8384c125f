/*
 * Turns statements into clip files and pictures by walking their tree. run splits a line into
 * arguments and modifiers, modify applies the modifiers by calling itself, and perform acts on the
 * keyword once per repetition. What a statement inherits travels down in a Context passed by
 * value, so changes never leak to its siblings, while variables live in the one shared Scope and
 * are dropped at the end of each block. Solids go into the layer that the Context points to.
 * record gathers that layer and the ones set aside in behind_ and inFront_ into a scene.
 */
#include "models/Interpreter.h"

#include <fmt/format.h>

#include <utility>

namespace pack::models {
namespace {

// Counts parts nested in one another, not calls in all: each call raises only its own copy of the
// Context.
constexpr int kDeepest = 64;

// The number of sizes is exact, or the least allowed if takesMore is set.
struct ShapeRule {
    Shape shape;
    size_t sizes;
    bool takesMore = false;
};
const std::map<std::string_view, ShapeRule> kShapes = {
    {"box", {Shape::Box, 3}},         {"cyl", {Shape::Cylinder, 2}}, {"cone", {Shape::Cone, 2}},
    {"tube", {Shape::Tube, 3}},       {"ball", {Shape::Ball, 1}},    {"dome", {Shape::Dome, 1}},
    {"torus", {Shape::Torus, 2}},     {"prism", {Shape::Prism, 3}},  {"star", {Shape::Star, 4}},
    {"gear", {Shape::Gear, 3}},       {"roof", {Shape::Roof, 3}},    {"arch", {Shape::Arch, 3}},
    {"slab", {Shape::Slab, 7, true}}, {"rod", {Shape::Rod, 7}},      {"lathe", {Shape::Lathe, 4, true}},
    {"rock", {Shape::Rock, 2}},
};
const std::map<std::string_view, Pattern> kPatterns = {
    {"plain", Pattern::Plain},   {"bricks", Pattern::Bricks},     {"planks", Pattern::Planks},
    {"ribs", Pattern::Ribs},     {"plates", Pattern::Plates},     {"shingles", Pattern::Shingles},
    {"hazard", Pattern::Hazard}, {"speckled", Pattern::Speckled}, {"camouflage", Pattern::Camouflage},
};
const std::map<std::string_view, Floor> kFloors = {
    {"shaded", Floor::Shaded}, {"none", Floor::None}, {"shadow", Floor::ShadowOnly}};

enum class Modifier {
    At,
    Up,
    Turn,
    Tilt,
    Roll,
    Scale,
    Stretch,
    Bevel,
    Corner,
    Taper,
    Moving,
    If,
    For,
    Ring,
    Row,
    Mirror,
    Sides
};
// The count is how many words after the keyword belong to the modifier. run cuts them off by it
// before anything is evaluated.
struct ModifierRule {
    Modifier modifier;
    size_t arguments;
};
const std::map<std::string_view, ModifierRule> kModifiers = {
    {"at", {Modifier::At, 3}},           {"up", {Modifier::Up, 1}},         {"turn", {Modifier::Turn, 1}},
    {"tilt", {Modifier::Tilt, 1}},       {"roll", {Modifier::Roll, 1}},     {"scale", {Modifier::Scale, 1}},
    {"stretch", {Modifier::Stretch, 3}}, {"bevel", {Modifier::Bevel, 1}},   {"corner", {Modifier::Corner, 1}},
    {"taper", {Modifier::Taper, 1}},     {"moving", {Modifier::Moving, 0}}, {"if", {Modifier::If, 1}},
    {"for", {Modifier::For, 3}},         {"ring", {Modifier::Ring, 1}},     {"row", {Modifier::Row, 4}},
    {"mirror", {Modifier::Mirror, 0}},   {"sides", {Modifier::Sides, 0}},
};

}  // namespace

Interpreter::Interpreter(const Library& library) : library_(library) {
    // Runs outside any nested block, so these variables stay in force for as long as the
    // interpreter lives.
    for (const Line& line : library.defaults()) run(line, {});
}

Scene Interpreter::sceneOf(const Line& part, int level) {
    Scene scene;
    scope_.nested([&] {
        scope_.set("lv", {float(level)});
        scene = record(part.children);
    });
    return scene;
}

void Interpreter::runAll(const std::vector<Line>& lines, const Context& context) {
    scope_.nested([&] {
        for (const Line& line : lines) run(line, context);
    });
}

void Interpreter::run(const Line& line, const Context& context) {
    // Sets the variable in the block that is running, so it holds for the later lines of that
    // block and all they contain.
    if (line.word(0) == "let") return scope_.set(line.word(1), scope_.evaluate(line.word(2), line));
    Statement statement{line};
    for (size_t i = 1; i < line.words.size(); ++i) {
        const auto rule = kModifiers.find(line.words[i]);
        if (rule == kModifiers.end()) {
            statement.arguments.push_back(line.words[i]);
            continue;
        }
        const size_t count = rule->second.arguments;
        // For 'box 1 2 3 up' the keyword is word 4 of 5 and needs one more: 4 + 1 >= 5, so it
        // fails here and subspan never runs past the end.
        if (i + count >= line.words.size()) line.fail(fmt::format("'{}' takes {} values", rule->first, count));
        statement.modifiers.push_back(Words(line.words).subspan(i, count + 1));
        i += count;
    }
    modify(statement, statement.modifiers.size(), context);
}

// Works from the last modifier to the first, so each acts on the result of those to its left. With
// 'at 10 0 0 turn 90' the solid is moved and then turned about the origin, ending at 0 10 0.
// Modifiers to the left are also evaluated later, so they can use the counter of a 'for' or 'ring'
// to their right.
void Interpreter::modify(const Statement& statement, size_t count, Context context) {
    if (count == 0) return perform(statement, context);
    const Words words = statement.modifiers[count - 1];
    const auto number = [&](int i) { return scope_.number(words[i], statement.line); };
    const auto vector = [&](int i) { return Vec3{number(i), number(i + 1), number(i + 2)}; };
    const auto place = [&](const Transform& transform) {
        Context inner = context;
        inner.transform = context.transform * transform;
        modify(statement, count - 1, inner);
    };
    // Both bounds are included, and nothing is made if last is below first. The counter is set
    // before transformOf runs, so a transform can depend on it.
    const auto repeat = [&](std::string_view counter, int first, int last, auto transformOf) {
        for (int i = first; i <= last; ++i) {
            scope_.nested([&] {
                scope_.set(counter, {float(i)});
                place(transformOf(i));
            });
        }
    };
    switch (kModifiers.at(words[0]).modifier) {
        case Modifier::At: return place(Transform::moved(vector(1)));
        case Modifier::Up: return place(Transform::moved({0, 0, number(1)}));
        case Modifier::Turn: return place(Transform::turned(number(1)));
        case Modifier::Tilt: return place(Transform::tilted(number(1)));
        case Modifier::Roll: return place(Transform::rolled(number(1)));
        case Modifier::Scale: return place(Transform::scaled(Vec3{1, 1, 1} * number(1)));
        case Modifier::Stretch: return place(Transform::scaled(vector(1)));
        case Modifier::For: return repeat(words[1], number(2), number(3), [](int) { return Transform{}; });
        case Modifier::Ring:
            // 'ring 6' counts i from 0 to 5 and turns by 0, 60 up to 300 degrees. The count is
            // read once, before i hides any outer variable of that name.
            return repeat("i", 0, number(1) - 1, [n = number(1)](int i) { return Transform::turned(360 * i / n); });
        case Modifier::Row:
            // The step is evaluated anew for each copy, with i in force. 'row 3 10 0 0' places
            // copies at 0, 10 and 20.
            return repeat("i", 0, number(1) - 1, [&](int i) { return Transform::moved(vector(2) * i); });
        case Modifier::Mirror:
            return repeat("side", 0, 1, [](int i) { return Transform::scaled({1.f - 2 * i, 1, 1}); });
        case Modifier::Sides:
            // The second copy swaps the x and y axes, so a point at 3 1 0 also appears at 1 3 0.
            return repeat("side", 0, 1, [](int i) { return i ? Transform{{0, 1, 0}, {1, 0, 0}} : Transform{}; });
        case Modifier::If:
            // Returns before the modifiers to the left and the statement itself are evaluated, so
            // a condition can guard them and end a recursion of parts.
            if (number(1) == 0) return;
            break;
        case Modifier::Bevel: context.finish.bevel = number(1); break;
        case Modifier::Corner: context.finish.corner = number(1); break;
        case Modifier::Taper: context.finish.taper = number(1); break;
        case Modifier::Moving: context.moving = true; break;
    }
    // Modifiers that only change the Context go on with a transform that does nothing.
    place({});
}

void Interpreter::perform(const Statement& statement, Context context) {
    const Line& line = statement.line;
    const std::string& keyword = line.word(0);
    if (keyword == "group") {
        if (!takeFinish(statement, 0, context.finish).empty()) line.fail("a group takes only a colour and a pattern");
        runAll(line.children, context);
    } else if (keyword == "layer") {
        addLayer(line, context);
    } else if (keyword == "clips") {
        // The file must be in the list before its children run, because addClip appends to the
        // last one.
        clipFiles_.push_back({scope_.expand(line.word(1), line)});
        runAll(line.children, context);
    } else if (keyword == "clip") {
        addClip(line);
    } else if (keyword == "picture") {
        pictures_.push_back({scope_.expand(line.word(1), line), record(line.children)});
    } else if (!addSolid(keyword, statement, context)) {
        // The keyword is evaluated, so a variable can hold the name of the part to use.
        const Line* part = library_.part(scope_.evaluate(keyword, line).name);
        if (!part) line.fail("'" + keyword + "' is no shape or part");
        callPart(*part, statement, context);
    }
}

// Numbers are always returned. Names are returned only until there are skip values, so a part can
// be given a colour as an argument: with skip 1, 'red blue' passes red on and paints with blue. A
// colour takes precedence over a pattern of the same name.
std::vector<Value> Interpreter::takeFinish(const Statement& statement, size_t skip, Finish& finish) const {
    std::vector<Value> others;
    for (std::string_view argument : statement.arguments) {
        const Value value = scope_.evaluate(argument, statement.line);
        if (others.size() < skip || value.name.empty()) {
            others.push_back(value);
        } else if (const Paint* paint = library_.paint(value.name)) {
            finish.paint = *paint;
        } else if (kPatterns.contains(value.name)) {
            finish.pattern = kPatterns.at(value.name);
        } else {
            statement.line.fail(fmt::format("'{}' is no variable, colour or pattern", value.name));
        }
    }
    return others;
}

bool Interpreter::addSolid(std::string_view shape, const Statement& statement, Context context) {
    const auto found = kShapes.find(shape);
    if (found == kShapes.end()) return false;
    const ShapeRule& rule = found->second;
    Solid solid{rule.shape, {}, context.transform, context.finish};
    for (Value size : takeFinish(statement, 0, solid.finish)) solid.sizes.push_back(size.number);
    if (solid.sizes.size() < rule.sizes || (solid.sizes.size() > rule.sizes && !rule.takesMore)) {
        statement.line.fail(fmt::format("'{}' takes {} sizes", shape, rule.sizes));
    }
    // The layer is null until record supplies one, so this must come before the line that uses it.
    if (!context.layer) statement.line.fail("a shape belongs in a clip or a picture");
    (context.moving ? context.layer->moving : context.layer->still).push_back(std::move(solid));
    return true;
}

void Interpreter::callPart(const Line& part, const Statement& statement, Context context) {
    // The first two words are 'part' and its name; the rest are parameters.
    const Words parameters = Words(part.words).subspan(2);
    // The arguments are worked out before any parameter is set, so they see the caller's variables
    // even where names coincide.
    const std::vector<Value> values = takeFinish(statement, parameters.size(), context.finish);
    if (values.size() != parameters.size()) {
        statement.line.fail(fmt::format("'{}' takes {} values", part.word(1), parameters.size()));
    }
    if (++context.depth > kDeepest) statement.line.fail("'" + part.word(1) + "' uses itself without end");
    try {
        scope_.nested([&] {
            for (size_t i = 0; i < values.size(); ++i) scope_.set(parameters[i], values[i]);
            runAll(part.children, context);
        });
    } catch (const Error& fault) {
        // Each level of use adds its own place to the error on the way out. The limit keeps a deep
        // recursion from listing them all.
        if (fault.notes() >= kUsesNamed) throw;
        throw Error(fault, statement.line.where);
    }
}

void Interpreter::addLayer(const Line& line, Context context) {
    line.allow("floor opacity behind mirrored");
    const auto floor = kFloors.find(line.text("floor", "none"));
    if (floor == kFloors.end()) line.fail("the floor is shaded, none or shadow");
    if (!context.layer) line.fail("a layer belongs in a clip or a picture");
    Layer layer{.floor = floor->second, .offset = context.layer->offset, .opacity = setting(line, "opacity", 1)};
    layer.mirrored = setting(line, "mirrored", context.layer->mirrored) != 0;
    // Without a floor, the position moves from the solids into the layer's offset, so they are
    // modelled about their own origin. A parent offset of 5 0 0 and an origin of 0 0 30 give 5 0
    // 30. Clearing the origin keeps it from counting twice.
    if (layer.floor == Floor::None) layer.offset = layer.offset + std::exchange(context.transform.origin, {});

    // Layers inside this one are drawn after it.
    Scene& scene = setting(line, "behind", 0) != 0 ? behind_ : inFront_;
    // Remembered as an index, since inner layers may make the list grow and move while the
    // children run.
    const size_t place = scene.size();
    context.layer = &layer;
    runAll(line.children, context);
    scene.insert(scene.begin() + place, std::move(layer));
}

void Interpreter::addClip(const Line& line) {
    line.allow("frames hold");
    if (clipFiles_.empty()) line.fail("a clip belongs in a 'clips' statement");
    // Only the line is at hand here, so transforms and finishes from outside do not reach the
    // clip. Variables do, and can be used in its name.
    Clip clip{scope_.expand(line.word(1), line), {}, int(setting(line, "hold", 1))};
    const float frames = setting(line, "frames", 1);
    for (float frame = 0; frame < frames; ++frame) {
        scope_.nested([&] {
            scope_.set("f", {frame});
            // t stops short of 1: four frames get 0, 0.25, 0.5 and 0.75, so a looping clip does
            // not show its first pose twice.
            scope_.set("t", {frame / frames});
            clip.frames.push_back(record(line.children));
        });
    }
    clipFiles_.back().clips.push_back(std::move(clip));
}

// Starts from a fresh Context, and returns the layers behind, the body and the layers in front, in
// that order. Both lists are emptied on the way, or the next frame would repeat these layers.
Scene Interpreter::record(const std::vector<Line>& lines) {
    Layer body;
    runAll(lines, {.layer = &body});
    Scene scene = std::exchange(behind_, {});
    scene.push_back(std::move(body));
    for (Layer& layer : std::exchange(inFront_, {})) scene.push_back(std::move(layer));
    return scene;
}

// The attribute is an expression, so it can follow variables such as t from frame to frame.
float Interpreter::setting(const Line& line, const std::string& key, float fallback) const {
    return line.has(key) ? scope_.number(line.text(key), line) : fallback;
}

}  // namespace pack::models
