#pragma once

#include "scene/Layer.h"

/// The arrow that turns over the scene while a list is fetched. It takes no touches.
class LoadingLayer : public engine::Layer {
public:
    /// The wait layer has the same tag: only one of the two shows, and either's removal takes both away.
    static constexpr int kTag = 88889;

    static void addLoadLayer();
    static void removeLoadLayer();

    LoadingLayer();
};
