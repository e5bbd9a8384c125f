#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "json/Json.h"

class TextField;

class LumoBuildSearchClans;
struct LumoBuildSearchClansLoader : LumoBuildLoaderInterface<LumoBuildSearchClans> {};

/// The social window's clan search. The name passes the server's check of its wording before it is searched for.
class LumoBuildSearchClans : public LumoBuilderInterface<LumoBuildSearchClans, LumoBuildSearchClansLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildSearchClans";

    void setUp();

private:
    Bindings bindings() override { return {selector("OnMenuFindClicked", &LumoBuildSearchClans::OnMenuFindClicked)}; }

    void OnMenuFindClicked();
    void onNameChecked(const engine::Json& reply);
    void onClansFound(const engine::Json& reply);

    TextField* field_ = nullptr;
};
