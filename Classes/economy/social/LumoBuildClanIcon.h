#pragma once

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildCreateClan;

class LumoBuildClanIcon;
struct LumoBuildClanIconLoader : LumoBuildLoaderInterface<LumoBuildClanIcon> {};

/// The modal choice of a flag, for the page that founds a clan or else for the clan editor.
class LumoBuildClanIcon : public LumoBuilderInterface<LumoBuildClanIcon, LumoBuildClanIconLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildClanIcon";

    void setUp(bool creating, LumoBuildCreateClan* createPanel);

    bool touchBegan(const engine::Touch&) override { return true; }

private:
    Bindings bindings() override {
        return {selector("pMenuClanIconClicked", &LumoBuildClanIcon::pMenuClanIconClicked),
                selector("OnMenuReturnClicked", &LumoBuildClanIcon::OnMenuReturnClicked),
                selector("OnMenuExitClicked", &LumoBuildClanIcon::OnMenuExitClicked)};
    }

    /// The sender's tag is its flag.
    void pMenuClanIconClicked(engine::Node* sender);
    void OnMenuReturnClicked();
    void OnMenuExitClicked();
    /// Closes the picker and gives its opener back the text fields; the editor shows `editorFlag`.
    void goBack(int editorFlag);

    bool creating_ = false;
    engine::Weak<LumoBuildCreateClan> createPanel_;
};
