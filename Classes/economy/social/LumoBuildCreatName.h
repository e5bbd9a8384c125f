#pragma once

#include <string>

#include "economy/host/LumoBuilderInterface.h"
#include "json/Json.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

class TextField;

class LumoBuildCreatName;
struct LumoBuildCreatNameLoader : LumoBuildLoaderInterface<LumoBuildCreatName> {};

/// Where a new player chooses a nickname. The server only checks it; a later step of the tutorial registers it.
class LumoBuildCreatName : public LumoBuilderInterface<LumoBuildCreatName, LumoBuildCreatNameLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildCreatName";

    ~LumoBuildCreatName() override;

    void setUp();
    /// For a registration sent from here, which the tutorial does not use.
    void onHttpRequestSignInCompleted(const engine::Json& reply);

private:
    Bindings bindings() override {
        return {selector("OnContrllorNameClicked", &LumoBuildCreatName::OnContrllorNameClicked),
                member("mDecorSprite", mDecorSprite), member("mTitleLabel", mTitleLabel)};
    }

    void OnContrllorNameClicked();
    void onHttpRequestcheckNickName(const engine::Json& reply);

    TextField* nameField_ = nullptr;
    engine::Ref<engine::Sprite> mDecorSprite;
    engine::Ref<engine::SystemLabel> mTitleLabel;
    /// As it was sent; the field may change while the server thinks.
    std::string nickname_;
    bool busy_ = false;
};
