#pragma once

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildFightVideo;
struct LumoBuildFightVideoLoader : LumoBuildLoaderInterface<LumoBuildFightVideo> {};

/// The HUD of a replay: how far the attack has got, and the way home.
class LumoBuildFightVideo : public LumoBuilderInterface<LumoBuildFightVideo, LumoBuildFightVideoLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildFightVideo";

    void setUp() { initlayer(); }
    void initlayer() { schedule(&LumoBuildFightVideo::update, 1.0f); }
    void update();

private:
    Bindings bindings() override { return {selector("OnMenueEndClicked", &LumoBuildFightVideo::OnMenueEndClicked)}; }

    void OnMenueEndClicked(engine::Node* sender);
};
