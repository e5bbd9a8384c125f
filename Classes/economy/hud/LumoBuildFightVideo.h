#pragma once

#include "economy/host/LumoBuilderInterface.h"

/// The HUD of a replay: how far the attack has got, and the way home.
class LumoBuildFightVideo : public LumoBuilderInterface<LumoBuildFightVideo> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildFightVideo";

    void setUp() { initlayer(); }
    void initlayer() { schedule(&LumoBuildFightVideo::update, 1.0f); }
    void update();

private:
    Bindings bindings() override { return {selector("OnMenueEndClicked", &LumoBuildFightVideo::OnMenueEndClicked)}; }

    void OnMenueEndClicked(engine::Node* sender);
};
