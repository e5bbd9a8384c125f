#pragma once

#include "data/Records.h"
#include "scene/Sprite.h"

namespace engine {
class ControlButton;
class ImageItem;
}  // namespace engine

/// The story task on the town HUD. The panel waits beyond the right edge and slides in together with its button, which
/// sparkles while a reward can be claimed.
class MainTaskPanel : public engine::Sprite {
public:
    explicit MainTaskPanel(engine::ImageItem* button);

    /// Shows the hub's current task.
    void refreshMainTask();
    void setSparkle(bool on);

    bool isTaskPanelOpen() const { return isTaskPanelOpen_; }
    /// Slides in or out, unless a slide is under way.
    void toggle();

private:
    /// The end of a slide.
    void setIsMoving();
    engine::Vec2 restingPlace() const;
    void addTexts();
    void addReward(const char* icon);
    void addFinishButton();
    void openDialogLayer();
    void finishTask();

    engine::ImageItem* button_;
    engine::Weak<engine::ControlButton> finishButton_;
    struct_MainTask task_;
    bool isTaskPanelOpen_ = false, isTaskPanelMoving_ = false;
};
