/*
 * Builds a modal box and runs an action once one of its buttons is pressed. The creating functions
 * settle the size, the constructor lays out panel and buttons, showMessage adds the texts,
 * setSelector stores the actions and showOn puts the box on a parent. A touch on a button then
 * goes through press, which waits a moment, to a callback that closes the box and calls the stored
 * action.
 */
#include "dialog/CMyMessageBox.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

constexpr int kBoxZ = 9999;
// Counted in bytes: a Chinese character usually takes three in UTF-8, so about 50 of them already
// call for the large box.
constexpr size_t kLongTextBytes = 150;
constexpr float kTitleHeight = 0.88f;
constexpr float kPressSeconds = 0.2f;

/// Shows the pressed look for a moment before acting; further presses meanwhile are ignored.
void press(Sprite* button, const std::string& pressedPicture, Callback<void(Node*)> then) {
    // The delay below runs as an action of the button itself, so a second tap within 0.2 seconds
    // finds it running and is dropped. Without this check the callback could be queued twice.
    if (button->runningActionCount() > 0) return;
    button->setPicture(pressedPicture);
    button->runAction(act::sequence({act::delay(kPressSeconds), act::call(std::move(then))}));
}

/// The inventory closes itself to make room for a box, and comes back with the box's OK.
void reopenInventory() {
    hub().setPackageType("coll");
    panelHost().removeKnapsackLayer();
    panelHost().addKnapsackLayer();
    // Cleared so that the OK of a later box does not reopen the inventory again.
    hub().setIsPackageUseBuild(false);
}

}  // namespace

CMyMessageBox* CMyMessageBox::show(int type, const std::string& text, const std::string& title, Action onOk,
                                   Action onCancel) {
    CMyMessageBox* box = creatForCheckInfo(type, text, title);
    box->setSelector(std::move(onOk), std::move(onCancel));
    // Not on a scene that is on its way out: the box would go with it, and a box may be the only way on.
    box->showOn(Director::latestScene());
    return box;
}

CMyMessageBox* CMyMessageBox::creatForCheckInfo(int type, const std::string& text,
                                                const std::optional<std::string>& title) {
    // A missing title passes through as such, and the box then gets no title label at all, whereas
    // an empty string creates one.
    return creat(checkForType(type, text), text, title);
}

CMyMessageBox* CMyMessageBox::creat(int type, const std::string& text, const std::optional<std::string>& title) {
    auto* box = make<CMyMessageBox>(type);
    if (title) {
        box->showMessage(text, *title);
    } else {
        box->showMessage(text);
    }
    return box;
}

// A type that already has a size flag comes back unchanged. Otherwise a line break or a long text
// picks the large box: kOk with "a\r\nb" gives 0x10000001, while kOk with a short single line
// gives 0x1000001.
int CMyMessageBox::checkForType(int type, std::string_view text) {
    if (type & (kSmall | kLarge)) return type;
    return type | (checkForChangeRow(text) || text.size() >= kLongTextBytes ? kLarge : kSmall);
}

CMyMessageBox::CMyMessageBox(int type) : type_(type) {
    listenForTouches(kMenuPriority, Swallow::Yes);
    // The panel has to exist before the buttons, which are its children and are placed by its
    // width.
    initView();
    addButtons();
}

void CMyMessageBox::initView() {
    // The box's origin is the middle of its panel and of the window.
    addAt(make<ColorLayer>(kBlack.withAlpha(100)), -windowSize().center(), -3);
    panel_ = addChild(Sprite::create(isLarge() ? "Daily_background_1.png" : "background_2.png"), 0, kPanelTag);

    Sprite* strip = addPicture(panel_, "Public_pictures/menu_background_0.png", 0.5f, isLarge() ? kTitleHeight : 0.9f);
    if (!isLarge()) strip->setScaleX(0.6f);
}

void CMyMessageBox::addButtons() {
    const Vec2 middle{panel_->width() / 2, isLarge() ? 90 : 65};
    okButton_ = panel_->addAt(Sprite::create("Public_pictures/yes_3.png"), middle, 2);
    // OK is present in every box. With Cancel beside it, OK moves 70 to the left of the middle and
    // Cancel stands 100 to the right.
    if (type_ & kOkCancel) {
        cancelButton_ = panel_->addAt(Sprite::create("Public_pictures/no_3.png"), middle + Vec2(100, 0), 2);
        okButton_->setX(middle.x - 70);
    } else if (!isLarge() && isSmallScreen()) {
        okButton_->setY(middle.y * hub().getAndroidscaleY());
    }
}

void CMyMessageBox::showOn(Node* parent) {
    if (!parent) return;
    // A parent holds one box at a time, since all boxes share kTag. The one replaced is removed
    // without running either of its actions.
    parent->removeChildByTag(kTag);
    parent->addAt(this, windowSize().center(), kBoxZ, kTag);
}

void CMyMessageBox::showMessage(const std::string& text) {
    // The label is laid out once; later calls only change its text and keep the font size and the
    // text area.
    if (message_) return message_->setText(text);

    float fontSize = getlableSize(isLarge() ? 25 : 20);
    Size box = isLarge() ? Size(getWidth(460), 300) : Size(getWidth(350), 130);
    if (!isLarge() && isSmallScreen()) {
        box.width *= hub().getAndroidscaleX();
        fontSize *= 0.8f;
    }
    message_ = addAt(create_auto(text, fontSize, box), {0, isLarge() ? 150 : 50}, 1);
    // Anchored at its top edge, so the text starts at the same height however many lines it has.
    message_->setAnchor({0.5f, 1});
    message_->setColor(kBlack);
}

void CMyMessageBox::showMessage(const std::string& text, const std::string& title) {
    showMessage(text);
    if (!title_) {
        const float fontSize = hub().getAndroidscaleX() * (isLarge() ? 35 : 30);
        const Vec2 position = panel_->size().at(0.5f, kTitleHeight);
        if (isLarge()) {
            titleShadow_ = panel_->addAt(SystemLabel::create({}, fontSize), position + Vec2(1, 1), 1);
            // Only a large box has a shadow, offset by one unit. In a small box titleShadow_ is
            // still null when it reaches setText below.
            titleShadow_->setColor(kBlack);
        }
        title_ = panel_->addAt(SystemLabel::create({}, fontSize), position, 1);
        title_->setOutline(kTextRim);
    }
    setText(title_, title);
    setText(titleShadow_, title);
}

void CMyMessageBox::setSelector(Action onOk, Action onCancel) {
    // The targets are read before the actions are moved from, as a moved-from action may no longer
    // name its target.
    okTarget_ = onOk.target();
    cancelTarget_ = onCancel.target();
    onOk_ = std::move(onOk);
    onCancel_ = std::move(onCancel);
}

void CMyMessageBox::cleanUp() {
    Layer::cleanUp();
    // A target may be the box's own parent; the two must not keep each other.
    okTarget_ = cancelTarget_ = nullptr;
}

void CMyMessageBox::setBoxScale(float scale) { panel_->setScale(scale); }

void CMyMessageBox::setOkPosition(Vec2 position) { okButton_->setPosition(position); }

void CMyMessageBox::setCanclePosition(Vec2 position) {
    if (cancelButton_) cancelButton_->setPosition(position);
}

// A touch that ends on neither button has no effect, but the box has swallowed it all the same.
void CMyMessageBox::touchEnded(const Touch& touch) {
    if (okButton_->containsWindowPoint(touch.location)) {
        okAction();
    } else if (cancelButton_ && cancelButton_->containsWindowPoint(touch.location)) {
        cancleAction();
    }
}

void CMyMessageBox::okAction() { press(okButton_, "Public_pictures/yes_4.png", {this, &CMyMessageBox::callback_OK}); }

void CMyMessageBox::cancleAction() {
    Director::resume();
    press(cancelButton_, "Public_pictures/no_4.png", {this, &CMyMessageBox::callback_Cancle});
}

void CMyMessageBox::callback_OK() {
    // The box leaves its parent before the action runs, so the action can put up another box under
    // the same tag.
    closeBox();
    onOk_();
    // Checked after the action, and for OK only; Cancel leaves the inventory closed.
    if (hub().getIsPackageUseBuild()) reopenInventory();
}

void CMyMessageBox::callback_Cancle() {
    closeBox();
    onCancel_();
}

// Unlike show, this takes the parent from the caller. With a null parent the box is returned
// without being shown.
CMyMessageBox* showMessageBox(Node* parent, const std::string& text, CMyMessageBox::Action onOk,
                              CMyMessageBox::Action onCancel) {
    CMyMessageBox* box = CMyMessageBox::creatForCheckInfo(CMyMessageBox::kOk, text, "提示");
    box->setSelector(std::move(onOk), std::move(onCancel));
    box->showOn(parent);
    return box;
}
