#pragma once

#include <span>

#include "models/Expression.h"
#include "models/Library.h"
#include "models/Scene.h"

namespace pack::models {

/// Carries out statements of the model language, which docs/content.md describes.
class Interpreter {
public:
    explicit Interpreter(const Library& library);

    /// Runs a statement that makes clip files or pictures.
    void produce(const Line& statement) { run(statement, {}); }
    const std::vector<ClipFile>& clipFiles() const { return clipFiles_; }
    const std::vector<Picture>& pictures() const { return pictures_; }

    /// What a part that takes no arguments looks like at a level.
    Scene sceneOf(const Line& part, int level);

private:
    using Words = std::span<const std::string>;

    /// What a statement inherits from those around it.
    struct Context {
        Transform transform;
        Finish finish;
        Layer* layer = nullptr;
        bool moving = false;
        int depth = 0;
    };
    /// A statement taken apart. Each modifier is its keyword and arguments.
    struct Statement {
        const Line& line;
        std::vector<std::string_view> arguments;
        std::vector<Words> modifiers;
    };

    void runAll(const std::vector<Line>& lines, const Context& context);
    void run(const Line& line, const Context& context);
    /// Applies the first `count` modifiers, of which the last is outermost, and then the statement itself.
    void modify(const Statement& statement, size_t count, Context context);
    void perform(const Statement& statement, Context context);
    /// Takes colours and patterns after the first `skip` arguments into the finish and returns the other values.
    std::vector<Value> takeFinish(const Statement& statement, size_t skip, Finish& finish) const;

    bool addSolid(std::string_view shape, const Statement& statement, Context context);
    void callPart(const Line& part, const Statement& statement, Context context);
    void addLayer(const Line& line, Context context);
    void addClip(const Line& line);
    Scene record(const std::vector<Line>& lines);
    float setting(const Line& line, const std::string& key, float fallback) const;

    const Library& library_;
    Scope scope_;
    Scene behind_, inFront_;
    std::vector<ClipFile> clipFiles_;
    std::vector<Picture> pictures_;
};

}  // namespace pack::models
