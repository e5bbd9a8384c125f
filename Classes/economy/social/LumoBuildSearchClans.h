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
    /// The replies of the name check, which then searches, and of the search.
    void reset_(const engine::Json& reply);
    void _reset(const engine::Json& reply);

    TextField* field_ = nullptr;
};
