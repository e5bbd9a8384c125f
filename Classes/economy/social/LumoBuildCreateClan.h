#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "json/Json.h"

class TextField;

class LumoBuildCreateClan;
struct LumoBuildCreateClanLoader : LumoBuildLoaderInterface<LumoBuildCreateClan> {};

/// The social window's page for founding a clan. The server checks the texts, the spending gate takes the iron and
/// posts "create_clan", and only then is the clan asked for.
class LumoBuildCreateClan : public LumoBuilderInterface<LumoBuildCreateClan, LumoBuildCreateClanLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildCreateClan";

    void setUp(int flag);
    void setIcon(int flag);
    /// Both start empty. They are taken away while the flag picker is open.
    void CreateClanNameTextField();
    void CreateClanExplanationTextField();

private:
    Bindings bindings() override {
        return {selector("OnMenuClanMoneyClicked", &LumoBuildCreateClan::OnMenuClanMoneyClicked),
                selector("OnMenuSelectClanClicked", &LumoBuildCreateClan::OnMenuSelectClanClicked)};
    }

    void OnMenuSelectClanClicked();
    void OnMenuClanMoneyClicked();
    void onHttpRequestcheck(const engine::Json& reply);
    // These two go on without the page, which the player may have left while a dialog asked for more iron.
    static void updateClan(engine::Object* payload);
    static void callBack(const engine::Json& reply, int flag);

    int flag_ = 0;
    engine::Weak<TextField> nameField_, descriptionField_;
    /// What went to the check, as the payment carries it: {"<name>": "<description>"}, named after the flag.
    engine::Json checkedClan_;
    bool waitsForServer_ = false;
};
