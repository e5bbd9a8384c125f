#pragma once

#include "pictures/Layer.h"

namespace pack {

/// A kind of layer. docs/content.md describes them all.
struct Component {
    const char* name;
    const char* attributes;  ///< beyond those that every layer has
    void (*paint)(const Layer&);
};

const Component& findComponent(const Line& line);

}  // namespace pack
