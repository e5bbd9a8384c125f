#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "json/Json.h"

class TextField;

class LumoBuildOptions;
struct LumoBuildOptionsLoader : LumoBuildLoaderInterface<LumoBuildOptions> {};

/// The settings screen's first tab: the sound switches, the invite code, the account, help and about.
class LumoBuildOptions : public LumoBuilderInterface<LumoBuildOptions, LumoBuildOptionsLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildOptions";

    void setUp() { reset(); }
    void reset();

    /// The field for a friend's code, which steps aside while the account prompt is up.
    void addTextField();
    void removeTextFiel();

private:
    Bindings bindings() override { return {selector("OnMenuOptionsClicked", &LumoBuildOptions::OnMenuOptionsClicked)}; }

    engine::Node* settingsScreen() const { return parent()->parent(); }
    engine::Node* button(int tag) const;
    void showInviteCode();
    void showAccountButtons();

    void OnMenuOptionsClicked(engine::Node* sender);
    void OnMenuGetAward(const engine::Json& reply);
    void openText(int mode);
    void openAccount();

    engine::Weak<TextField> codeField_;
};
