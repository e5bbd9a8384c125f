#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "layout/LayoutReader.h"

/// What all panels that are drawn from a layout file have in common: one table that says what the file's selector and
/// member names stand for. Panels derive from LumoBuilderInterface, which builds on this.
class LayoutPanel : public engine::LayoutRoot {
public:
    engine::Callback<void(engine::Node*)> resolveSelector(const std::string& name) final;
    bool assignMember(const std::string& name, engine::Node* node) final;

    /// The members of the table that the layout file has left empty.
    std::vector<std::string> emptyMembers();

protected:
    struct Binding {
        enum class Kind { Selector, Member };

        Kind kind;
        std::string_view name;
        engine::Callback<void(engine::Node*)> apply;
        bool isEmptyMember = false;
    };
    using Bindings = std::vector<Binding>;

    virtual Bindings bindings() { return {}; }

    /// A row that keeps the node named `name` in `slot`. A node of another class raises the assertion box, which names
    /// the row, and leaves the slot empty.
    template <class Widget>
    static Binding member(std::string_view name, engine::Ref<Widget>& slot,
                          std::source_location row = std::source_location::current()) {
        const auto assign = [&slot, row](engine::Node* node) {
            slot = dynamic_cast<Widget*>(node);
            engine::verify(slot != nullptr, row);
        };
        return {Binding::Kind::Member, name, assign, !slot};
    }

private:
    engine::Callback<void(engine::Node*)> lookUp(Binding::Kind kind, std::string_view name);
};
