#pragma once

#include <string>

#include "scene/Layer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

/// The frame of a modal yes/no prompt. A subclass calls `CreateWindow`, adds its body to `panel_` and says what the two
/// buttons do; that includes removing the window, which the frame never does.
class PromptWindowInterface : public engine::Layer {
public:
    virtual void EnsureCallback(engine::Node* sender) = 0;
    virtual void CancelCallback(engine::Node* sender) = 0;

    void YesCallback(engine::Node* sender);
    void NoCallback(engine::Node* sender);

protected:
    void CreateWindow(const std::string& title);

    engine::Sprite* panel_ = nullptr;
    engine::Menu* menu_ = nullptr;

private:
    void removeShield();

    engine::Node* shield_ = nullptr;
};
