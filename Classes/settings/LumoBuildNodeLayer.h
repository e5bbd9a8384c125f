#pragma once

#include "scene/Layer.h"

/// The settings screen: two tabs over the options panel or the background chooser.
class LumoBuildNodeLayer : public engine::Layer {
public:
    LumoBuildNodeLayer();

private:
    void callbackButton(engine::Node* sender);
    void showOptions();
};
