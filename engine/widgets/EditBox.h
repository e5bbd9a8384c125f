#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {

/// A one-line text field on a nine-slice background, anchored at its centre. It listens at priority 0: a tap gives it
/// the keyboard, and return or a touch elsewhere takes it away.
class EditBox : public Node {
public:
    EditBox(Size size, const std::string& backgroundPicture);
    ~EditBox() override;

    const std::string& text() const { return text_; }
    /// Sends no notice.
    void setText(std::string text);
    void setPlaceholder(std::string placeholder);
    void setFontColor(Color color);
    void setFontSize(float size);
    /// In characters; 0 is no limit.
    void setMaxLength(int characters) { maxLength_ = characters; }
    void setPassword(bool masked);

    Callback<void()> onEditingBegan, onEditingEnded, onReturn;
    /// With the whole text.
    Callback<void(const std::string&)> onTextChanged;

    bool touchBegan(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    class Line;

    void edit(std::string text);
    void refresh();

    Ref<Line> line_;
    Ref<Node> viewport_, cursor_;
    std::string text_, composition_;
    int maxLength_ = 0;
    bool masked_ = false;
};

}  // namespace engine
