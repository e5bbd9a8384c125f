#pragma once

#include <string>
#include <vector>

#include "scene/Layer.h"

namespace engine {

/// The root of a layout file, which says what the file's selector and member names mean. See docs/layouts.md.
class LayoutRoot : public Layer {
public:
    /// Empty for a name that the root does not know; that button then does nothing.
    virtual Callback<void(Node* sender)> resolveSelector(const std::string& /*name*/) { return {}; }
    /// False for a name that the root does not know.
    virtual bool assignMember(const std::string& /*name*/, Node* /*node*/) { return false; }
};

/// Makes the root of the files that record this class name.
struct LayoutLoader {
    std::string className;
    std::function<LayoutRoot*()> makeRoot;
};

/// Builds the node tree of a layout file, which is parsed once and then kept. Null, and recorded as missing, when the
/// file cannot be read or records another class. Selector and member names that the root does not know go to `unbound`.
LayoutRoot* readLayout(const std::string& path, const LayoutLoader& loader,
                       std::vector<std::string>* unbound = nullptr);

}  // namespace engine
