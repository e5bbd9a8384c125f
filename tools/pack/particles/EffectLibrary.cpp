/*
 * Collects effects and parts by name, then replaces each use of a part by the lines in it until
 * only lines that name a texture are left to be read as layers. Textures must be added before the
 * parts, whose names are checked against them. Parts are looked up only in the end, so they may be
 * defined after their use.
 */
#include "particles/EffectLibrary.h"

#include "particles/LayerReader.h"

namespace pack {

void EffectLibrary::add(const Line& statement) {
    const std::string& kind = statement.word(0);
    const std::string& name = statement.word(1);
    if (kind != "effect" && kind != "part") statement.fail("expected 'effect', 'part' or 'burst'");
    statement.allow("");
    if (kind == "part" && textures_.contains(name)) statement.fail("'" + name + "' is the name of a texture");
    if (!(kind == "part" ? parts_ : effects_).emplace(name, statement).second)
        statement.fail("'" + name + "' is defined twice");
}

std::vector<Effect> EffectLibrary::effects() const {
    std::vector<Effect> effects;
    for (const auto& [name, statement] : effects_) {
        std::vector<Line> layers;
        for (const Line& line : statement.children) expand(line, layers, 0);
        Effect& effect = effects.emplace_back(Effect{name});
        for (const Line& layer : layers) effect.layers.push_back(readLayer(layer));
    }
    return effects;
}

// What is said where a part is used holds for each of its layers, over what they say themselves.
void EffectLibrary::expand(const Line& line, std::vector<Line>& layers, int depth) const {
    constexpr int kDeepest = 8;
    const std::string& name = line.word(0);
    if (textures_.contains(name)) return layers.push_back(line);

    const auto part = parts_.find(name);
    if (part == parts_.end()) line.fail("there is no texture or part '" + name + "'");
    // This ends the recursion when parts contain each other: nine levels of parts pass, the tenth
    // fails.
    if (depth > kDeepest) throw Error({line.where.file, line.where.line}, "'" + name + "' contains itself");
    for (Line inner : part->second.children) {
        inner.where.uses = line.where.usedHere();  // A fault in what the use says names the use.
        // Flags add up, while attributes replace: a part's line with size=2, used with size=5,
        // gets 5. A scale is replaced too, not multiplied.
        inner.words.insert(inner.words.end(), line.words.begin() + 1, line.words.end());
        for (const auto& [key, value] : line.attributes) inner.attributes[key] = value;
        expand(inner, layers, depth + 1);
    }
}

}  // namespace pack
