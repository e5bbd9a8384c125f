#pragma once

#include <array>

#include "scene/Sprite.h"
#include "widgets/Menu.h"
#include "widgets/ScrollView.h"

/// The emoticon picker: two pages of buttons that are swiped sideways. A button's tag is its emoticon's code.
class TalkingExpression : public engine::Layer {
public:
    /// Fills `area`, to which the caller adds it. `onChosen` gets the touched button.
    bool init(const engine::Node* area, const engine::MenuItem::Handler& onChosen);

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;

private:
    static constexpr int kPages = 2;

    void CreateScrollView(engine::Size pageSize);
    void InitPageLable();
    void CreateExpressionPage(const engine::MenuItem::Handler& onChosen);
    void CloseAllExpressionTouch();
    void OpenExpressionPageIndexTouch(int page) { pages_[page]->setTouchEnabled(true); }
    void SetPageLableSelected(int page);

    engine::Ref<engine::ScrollView> scrollView_;
    std::array<engine::Ref<engine::Menu>, kPages> pages_;
    std::array<engine::Ref<engine::Sprite>, kPages> pageLableVector_;
    int page_ = 0;
};
