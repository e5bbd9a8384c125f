#pragma once

#include <string>

#include "scene/Layer.h"
#include "widgets/EditBox.h"

/// The chat window's input box.
class EditBox : public engine::Layer {
public:
    bool init(engine::Vec2 point, engine::Size size);

    const std::string& getString() const { return box_->text(); }
    /// Not held to the limit on typing.
    void setString(std::string text) { box_->setText(std::move(text)); }

private:
    engine::Ref<engine::EditBox> box_;
};
