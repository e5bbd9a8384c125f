#pragma once

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildTesbrin;
struct LumoBuildTesbrinLoader : LumoBuildLoaderInterface<LumoBuildTesbrin> {};

/// The carrier build's buttons on the cover: help, about, the sound switches, more games and exit.
class LumoBuildTesbrin : public LumoBuilderInterface<LumoBuildTesbrin, LumoBuildTesbrinLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTesbrin";

    void Init() {}
    void onEnter() override;

private:
    enum class ShowHelpAboutType { Help, About };

    Bindings bindings() override { return {selector("OnMenuClicked", &LumoBuildTesbrin::OnMenuClicked)}; }

    void OnMenuClicked(engine::Node* sender);
    void ShowHelpAboutLayer(ShowHelpAboutType type);
    void open(int layer);
    void close(int layer);
};

/// Takes every touch that the menus of an open layer leave.
class ShieldedTouchLayer : public engine::Layer {
public:
    ShieldedTouchLayer() { listenForTouches(-140, engine::Swallow::Yes); }
    bool touchBegan(const engine::Touch&) override { return true; }
};
