#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {

class Label;

/// A button in a Menu, anchored at its centre. Its handler gets the item, or nothing.
class MenuItem : public Node {
public:
    using Handler = Callback<void(Node* sender)>;

    explicit MenuItem(Handler handler = {});

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    /// Runs the handler, unless the item is disabled.
    virtual void activate();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// The pressed look.
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

protected:
    virtual void updateLook() {}

private:
    Handler handler_;
    bool enabled_ = true, selected_ = false;
};

/// A button of pictures, with the size of the normal one. A missing pressed or disabled picture is stood in for by the
/// normal one. Tint and opacity reach the pictures, but no other children.
class ImageItem : public MenuItem {
public:
    /// By frame names or file paths; an empty name is no picture.
    static ImageItem* create(const std::string& normal, const std::string& pressed, Handler handler = {});
    static ImageItem* create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                             Handler handler);

    ImageItem(Node* normal, Node* pressed, Node* disabled = nullptr, Handler handler = {});

    Node* normalImage() const { return normal_; }
    Node* pressedImage() const { return pressed_; }
    Node* disabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setPressedImage(Node* image) { replace(pressed_, image); }
    void setDisabledImage(Node* image) { replace(disabled_, image); }
    void setPictures(const std::string& normal, const std::string& pressed);

    void setColor(Color color) override;
    void setOpacity(int opacity) override;

protected:
    void updateLook() override;

private:
    void replace(Ref<Node>& slot, Node* image);

    Ref<Node> normal_, pressed_, disabled_;
};

/// A button of text, which grows a little while it is pressed.
class LabelItem : public MenuItem {
public:
    LabelItem(Label* label, Handler handler = {});
    ~LabelItem() override;

    Label* label() const { return label_; }

    void setColor(Color color) override;
    void setOpacity(int opacity) override;

protected:
    void updateLook() override;

private:
    Ref<Label> label_;
};

/// Shows one of several items. A tap moves on to the next one and then runs the handler.
class ToggleItem : public MenuItem {
public:
    ToggleItem(const std::vector<MenuItem*>& choices, Handler handler = {});

    int selectedIndex() const { return index_; }
    /// Runs no handler.
    void setSelectedIndex(int index);
    MenuItem* selectedChoice() const { return choices_.empty() ? nullptr : choices_[index_].get(); }

    void activate() override;

protected:
    void updateLook() override;

private:
    std::vector<Ref<MenuItem>> choices_;
    int index_ = 0;
};

}  // namespace engine
