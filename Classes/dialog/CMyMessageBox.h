#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scene/Layer.h"

namespace engine {
class Sprite;
class SystemLabel;
}  // namespace engine

/// The modal message box: a dimmed screen, a message under an optional title, OK and perhaps Cancel. It swallows every
/// touch, and a moment after a press it closes and then runs that button's action.
class CMyMessageBox : public engine::Layer {
public:
    using Action = engine::Callback<void()>;

    /// Flags of the type. Without a size flag, `creatForCheckInfo` chooses one by the text.
    enum Type { kOk = 1, kOkCancel = 0x10, kSmall = 0x1000000, kLarge = 0x10000000 };
    /// The box's tag in its parent, and the panel's in the box.
    static constexpr int kTag = 9527, kPanelTag = 101;

    /// Puts a box on the current scene, in place of any that is there.
    static CMyMessageBox* show(int type, const std::string& text, const std::string& title, Action onOk = {},
                               Action onCancel = {});

    static CMyMessageBox* creatForCheckInfo(int type, const std::string& text, const std::optional<std::string>& title);
    static CMyMessageBox* creat(int type, const std::string& text, const std::optional<std::string>& title = {});
    static int checkForType(int type, std::string_view text);
    static bool checkForChangeRow(std::string_view text) { return text.find("\r\n") != text.npos; }

    explicit CMyMessageBox(int type);

    /// Centres the box on `parent`, in place of any that is there.
    void showOn(engine::Node* parent);
    void showMessage(const std::string& text);
    void showMessage(const std::string& text, const std::string& title);
    /// The box keeps the actions' targets alive, so a caller may pass one that it has just removed.
    void setSelector(Action onOk, Action onCancel = {});
    /// The background, on which callers may put content of their own.
    engine::Sprite* panel() const { return panel_; }
    void setBoxScale(float scale);
    void setOkPosition(engine::Vec2 position);
    void setCanclePosition(engine::Vec2 position);
    void closeBox() { removeFromParent(); }

    void cleanUp() override;
    bool touchBegan(const engine::Touch&) override { return true; }
    void touchEnded(const engine::Touch& touch) override;

private:
    bool isLarge() const { return type_ & kLarge; }
    void initView();
    void addButtons();
    void okAction();
    void cancleAction();
    void callback_OK();
    void callback_Cancle();

    int type_;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* okButton_ = nullptr;
    engine::Sprite* cancelButton_ = nullptr;
    engine::SystemLabel* message_ = nullptr;
    engine::SystemLabel* title_ = nullptr;
    engine::SystemLabel* titleShadow_ = nullptr;
    Action onOk_, onCancel_;
    engine::Ref<engine::Object> okTarget_, cancelTarget_;
};

/// The app's standard notice, titled "提示", with an OK button.
CMyMessageBox* showMessageBox(engine::Node* parent, const std::string& text, CMyMessageBox::Action onOk = {},
                              CMyMessageBox::Action onCancel = {});
