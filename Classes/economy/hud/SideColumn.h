#pragma once

#include <vector>

#include "core/Geometry.h"

namespace engine {
class ImageItem;
class Node;
}  // namespace engine

/// The buttons of a home HUD that slide out of its fold button and back into it. The nodes belong to the HUD.
class SideColumn {
public:
    static constexpr float kSlideSeconds = 0.5f;

    /// Notes where the layout has put the nodes, and folds them away at once.
    void gather(engine::ImageItem* foldButton, const std::vector<engine::Node*>& nodes);

    bool isFolded() const { return folded_; }
    /// Folding disables the buttons. Unfolding leaves them so until `enableButtons`.
    void toggle();
    /// Does nothing while the column is folded.
    void enableButtons() { setButtonsEnabled(!folded_); }

private:
    struct Slot {
        engine::Node* node;
        engine::Vec2 unfoldedPosition;
    };

    void turnFoldButton();
    void setButtonsEnabled(bool enabled);

    engine::ImageItem* foldButton_ = nullptr;
    std::vector<Slot> slots_;
    bool folded_ = true;
};
