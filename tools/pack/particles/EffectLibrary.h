#pragma once

#include <set>

#include "core/Source.h"
#include "particles/Effect.h"

namespace pack {

/// The `effect` and `part` statements of all sources, and the names of the textures that they may use.
class EffectLibrary {
public:
    void addTexture(const std::string& name) { textures_.insert(name); }
    void add(const Line& statement);

    /// Every effect, with its parts spelled out as layers.
    std::vector<Effect> effects() const;

private:
    void expand(const Line& line, std::vector<Line>& layers, int depth) const;

    std::set<std::string> textures_;
    std::map<std::string, Line> parts_;
    std::map<std::string, Line> effects_;
};

}  // namespace pack
