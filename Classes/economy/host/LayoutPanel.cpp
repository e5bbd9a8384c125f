/*
 * Resolves the names in a layout file through the panel's bindings() table, taking the first row
 * whose kind and name both match.
 */
#include "economy/host/LayoutPanel.h"

using namespace engine;

Callback<void(Node*)> LayoutPanel::resolveSelector(const std::string& name) {
    return lookUp(Binding::Kind::Selector, name);
}

bool LayoutPanel::assignMember(const std::string& name, Node* node) {
    const auto assign = lookUp(Binding::Kind::Member, name);
    assign(node);
    // True means that the name has a row, even if the node was of another class and the slot
    // stayed empty.
    return static_cast<bool>(assign);
}

std::vector<std::string> LayoutPanel::emptyMembers() {
    std::vector<std::string> names;
    for (const Binding& row : bindings()) {
        if (row.isEmptyMember) names.emplace_back(row.name);
    }
    return names;
}

Callback<void(Node*)> LayoutPanel::lookUp(Binding::Kind kind, std::string_view name) {
    for (const Binding& row : bindings()) {
        if (row.kind == kind && row.name == name) return row.apply;
    }
    return {};
}
