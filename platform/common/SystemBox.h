#pragma once

#include <string>

#include "scene/Layer.h"

/// A box of the host's own over the dimmed game, which runs on behind it but gets no touches. It needs nothing from
/// the package, so it can tell of any trouble.
class SystemBox : public engine::ColorLayer {
public:
    /// With a button that closes it.
    static SystemBox* alert(const std::string& title, const std::string& text);
    /// Stays until it is removed.
    static SystemBox* waiting(const std::string& text);

    SystemBox();
    bool touchBegan(const engine::Touch&) override { return true; }

private:
    engine::Node* addCard(float height);
    engine::Node* makeCloseButton();
};
