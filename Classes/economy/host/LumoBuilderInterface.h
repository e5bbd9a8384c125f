#pragma once

#include <utility>

#include "economy/host/LayoutPanel.h"

/// The loader of a panel class: it makes a `Panel` the root of the files that record `Panel::kLayoutClass`. Each panel
/// has its own, named after it, declared just before it:
///
///     class LumoBuildExample;
///     struct LumoBuildExampleLoader : LumoBuildLoaderInterface<LumoBuildExample> {};
template <class Panel>
struct LumoBuildLoaderInterface {
    static engine::LayoutLoader loader() {
        return {Panel::kLayoutClass, []() -> engine::LayoutRoot* { return engine::make<Panel>(); }};
    }
};

/// The base of a panel that is drawn from a layout file; docs/panels.md shows a whole one.
///
///     class LumoBuildExample : public LumoBuilderInterface<LumoBuildExample, LumoBuildExampleLoader> {
///     public:
///         static constexpr char kLayoutClass[] = "LumoBuildExample";
///         void setUp(int row);
///
///     private:
///         Bindings bindings() override {
///             return {selector("OnMenuClicked", &LumoBuildExample::OnMenuClicked), member("title", title_)};
///         }
///     };
///
///     addChild(LumoBuildExample::runThisNode("lmbResources/Ui_Example.lmbi", 3));
template <class Panel, class Loader>
class LumoBuilderInterface : public LayoutPanel {
public:
    using PanelLoader = Loader;

    /// Reads the file and hands the arguments to the panel's `setUp`. Null when the file cannot be read.
    template <class... Args>
    static Panel* runThisNode(const std::string& path, Args&&... args) {
        auto* panel = static_cast<Panel*>(engine::readLayout(path, Loader::loader()));
        if (panel) panel->setUp(std::forward<Args>(args)...);
        return panel;
    }

    /// A panel that has something to fill in hides this with its own, with any arguments.
    void setUp() {}

protected:
    /// A row that has the buttons with this selector name call `handler`, which takes the pressed node or nothing.
    template <class Handler>
    Binding selector(std::string_view name, Handler handler) {
        return {Binding::Kind::Selector, name, {static_cast<Panel*>(this), handler}};
    }
};
