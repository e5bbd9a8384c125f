/*
 * Shows a hero's values at his present and next level and carries out two kinds of upgrade, of his
 * level and of his skill. setUp makes the cost bars before anything fills them; filling them also
 * leaves the price in price_, which the level button later spends. An upgrade doesn't wait for an
 * answer: it is sent to the server, applied to the roster and the player's stock, and the parts
 * that changed are redrawn. At the highest level of either kind the matching button is covered and
 * disabled. Closing gives touches back to the altar and the strip.
 */
#include "economy/hero/LumoBuildHeroUpGrade.h"

#include <algorithm>

#include "Engine.h"
#include "ParticleSystemManager.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroLevelUpPointLayer.h"
#include "economy/hero/HeroListTableView.h"
#include "economy/hero/HeroScreens.h"
#include "economy/hero/LumoBuildHeroAltar.h"
#include "economy/hero/LumoBuildHeroListNode.h"
#include "economy/shop/resourceFunction.h"
#include "tutorial/GameScript.h"
#include "widgets/Slider.h"

using namespace engine;

namespace {

/// The tags below kMenu are the property rows, by HeroPropertyIndex.
enum Tag {
    kMenu = 5,
    kIronGroup = 6,
    kOilGroup = 7,
    kSkillBox = 8,
    kLastSkillBox = 9,
    kName = 10,
    kPicture = 11,
    // The assist lines take the tags from here on: five lines use 12 to 16 and end just before the
    // first star.
    kFirstAssist = 12,
    kFirstStar = 17,
    kBookGroup = 20,
};
enum ButtonTag { kLevelButton, kSkillButton, kCloseButton };
// The next value is a child of the next part, so both can have the tag 1: the path is row, 1, 1.
enum RowTag { kCurrentValue = 0, kNextPart = 1, kNextValue = 1 };
enum CostTag { kCostIcon, kCost, kCounted, kCostBar };
enum BookTag { kBooksOwned, kBooksNeeded };
enum SkillBoxTag { kCurrentSkill = 0, kNextSkill = 2 };
enum SkillTag { kSkillName, kSkillText, kChanceCaption, kSkillLevel, kChance };

// The rows have the tags 0 to 4, directly below kMenu. A sixth row would collide with the menu's
// tag.
constexpr int kPropertyRows = 5;
constexpr int kAssistLines = 5;
constexpr char kNoPrice[] = "???";

/// Fills a cost group and says whether the stock covers the cost.
bool showCost(Node* group, int cost, int stock) {
    // Capped at the cost, so the bar is at most full. For a cost of 500, a stock of 300 shows
    // "300/" and 500 and returns false; a stock of 800 shows "500/" with a full bar and returns
    // true.
    const int counted = std::min(stock, cost);
    auto* bar = group->child<Slider>(kCostBar);
    bar->setRange(0, cost);
    bar->setValue(counted);
    setText(group->child(kCounted), fmt::format("{}/", counted));
    setText(group->child(kCost), cost);
    return stock >= cost;
}

void describeSkill(Node* box, const std::string& name, int level, const std::string& text, int chance) {
    setText(box->child(kSkillName), name);
    setText(box->child(kSkillLevel), fmt::format("Lv{}", level));
    setText(box->child(kSkillText), text);
    setText(box->child(kChanceCaption), "技能触发几率:");
    setText(box->child(kChance), fmt::format("{}%", chance));
}

}  // namespace

void LumoBuildHeroUpGrade::setUp(int index, LumoBuildHeroListNode* card) {
    index_ = index;
    card_ = card;
    tutorial().exctrueScript("hero_shengji");
    SpriteFrame::loadSheet("Public_pictures/Ui_HeroUpGrade.plist");
    Notifications::post("HideHeroAltarTips");
    addChild(make<ColorLayer>(kBlack.withAlpha(150)), -1);
    // Multiplies the present font sizes, so it may run only once for a panel. At a scale of 0.5 a
    // size of 20 becomes 10, and a second run would make it 5.
    scaleFonts();
    CreateHeroLevelUpResourceSlider();
    RefreshDate();
}

// Switches the upgrade buttons and the close button together. A button that coverButton has
// disabled keeps its own setting.
void LumoBuildHeroUpGrade::SetTouchEnable(bool enabled) { window()->child(kMenu)->setTouchEnabled(enabled); }

void LumoBuildHeroUpGrade::scaleFonts() {
    const auto scale = [](SystemLabel* label) { label->setFontSize(label->fontSize() * heroes().getHeroUIScaleX()); };
    for (int line = 0; line < kAssistLines; ++line) scale(window()->child<SystemLabel>(kFirstAssist + line));
    for (int box : {kCurrentSkill, kNextSkill}) {
        for (int label : {kSkillText, kChanceCaption}) scale(window()->find<SystemLabel>({kSkillBox, box, label}));
    }
}

void LumoBuildHeroUpGrade::CreateHeroLevelUpResourceSlider() {
    InitControlSliderVector();
    RefreshHeroLevelUpResource();
}

void LumoBuildHeroUpGrade::InitControlSliderVector() {
    CreateControlSlider(kIronGroup);
    CreateControlSlider(kOilGroup);
}

void LumoBuildHeroUpGrade::CreateControlSlider(int group) {
    auto* bar = make<Slider>("Hero_27.png", "Hero_28.png", "Hero_38.png");
    // The order of -1 puts the bar behind the icon and numbers of its group. showCost finds it by
    // this tag, so the bars must exist before the first refresh of the costs.
    window()->child(group)->addChild(bar, -1, kCostBar)->setAnchor({0, 0});
}

// Leaves out the level costs, which CreateHeroLevelUpResourceSlider has filled in just before. The
// skill books are included.
void LumoBuildHeroUpGrade::RefreshDate() {
    RefreshHeroImageName();
    RefreshHeroQualityStar();
    RefreshHeroSkillBook();
    RefreshHeroSkillProperty();
    RefreshHeroLevelProperty();
    RefreshHeroHelpFulText();
}

void LumoBuildHeroUpGrade::RefreshHeroImageName() {
    const std::string id = heroes().getHeroID(index_);
    window()->child<Sprite>(kPicture)->setFrame(heroes().getHeroListImage(id));
    window()->child<Sprite>(kName)->setFrame(heroes().getHeroName(id));
}

void LumoBuildHeroUpGrade::RefreshHeroQualityStar() {
    showQualityStars(window(), kFirstStar, heroes().getHeroQuality(index_));
}

void LumoBuildHeroUpGrade::RefreshHeroLevelUpResource() {
    // At the highest level there is no next level to ask a price for. price_ then keeps its old
    // content, which nothing spends because the level button is disabled.
    if (heroes().getHeroIsMaxLevel(index_)) return RefreshHeroMaxLevel();
    const int next = heroes().getHeroLevel(index_) + 1;
    price_.Iron = heroes().getHeroLevelUpCost(index_, next, "iron");
    price_.Oil = heroes().getHeroLevelUpCost(index_, next, "oil");
    // Both calls stand apart from the && below, which would skip the second one if iron were short
    // and leave the oil group unfilled.
    const bool hasIron = showCost(window()->child(kIronGroup), price_.Iron, hub().getIron());
    const bool hasOil = showCost(window()->child(kOilGroup), price_.Oil, hub().getOil());
    price_.IsEnough = hasIron && hasOil;
}

void LumoBuildHeroUpGrade::RefreshHeroMaxLevel() {
    for (int group : {kIronGroup, kOilGroup}) {
        setText(window()->find({group, kCounted}), fmt::format("{}/", kNoPrice));
        setText(window()->find({group, kCost}), kNoPrice);
    }
    coverButton(kLevelButton);
}

void LumoBuildHeroUpGrade::RefreshHeroLevelProperty() {
    const int level = heroes().getHeroLevel(index_);
    for (int row = 0; row < kPropertyRows; ++row) {
        // The row number serves twice, as the tag of the row's node and as the property shown in
        // it.
        const auto property = static_cast<HeroPropertyIndex>(row);
        setText(window()->find({row, kCurrentValue}), heroes().getHeroPropertyValue(index_, level, property));
        Node* next = window()->find({row, kNextPart});
        next->setVisible(!heroes().getHeroIsMaxLevel(index_));
        setText(next->child(kNextValue), heroes().getHeroPropertyValue(index_, level + 1, property));
    }
}

void LumoBuildHeroUpGrade::RefreshHeroHelpFulText() {
    const std::vector<std::string>& texts = heroes().getHeroHelpFulText(index_);
    for (int line = 0; line < kAssistLines; ++line) {
        Node* label = window()->child(kFirstAssist + line);
        label->setVisible(line < std::ssize(texts));
        if (label->isVisible()) setText(label, texts[line]);
    }
}

void LumoBuildHeroUpGrade::RefreshHeroSkillBook() {
    setText(window()->find({kBookGroup, kBooksOwned}), fmt::format("{}/", hub().getSkillBook()));
    // At the skill's limit the cost isn't asked for, as there is no next level to pay for.
    setText(window()->find({kBookGroup, kBooksNeeded}), heroes().getIsHeroSkillLevelOverLimit(index_)
                                                            ? kNoPrice
                                                            : std::to_string(heroes().getHeroSkillLevelUpCost(index_)));
}

void LumoBuildHeroUpGrade::RefreshHeroSkillProperty() {
    if (heroes().getIsHeroSkillLevelOverLimit(index_)) return RefreshHeroSkillMaxLevel();
    const std::string name = heroes().getHeroSkillName(index_) + " ";
    const int level = heroes().getHeroSkillLevel(index_);
    describeSkill(window()->find({kSkillBox, kCurrentSkill}), name, level, heroes().getHeroSkillDescription(index_),
                  heroes().getHeroSkillTriggerChance(index_));
    // The level is counted up here, while the text and the chance for the next level come from the
    // manager's own calls for it.
    describeSkill(window()->find({kSkillBox, kNextSkill}), name, level + 1,
                  heroes().getHeroNextSkillDescription(index_), heroes().getHeroNextLevelSkillTriggerChance(index_));
}

// Swaps the box with the present and next skill for one with the present skill alone. It runs
// either when the panel opens on a finished skill or right after the last skill upgrade.
void LumoBuildHeroUpGrade::RefreshHeroSkillMaxLevel() {
    window()->child(kSkillBox)->setVisible(false);
    window()->child(kLastSkillBox)->setVisible(true);
    coverButton(kSkillButton);
    describeSkill(window()->child(kLastSkillBox), heroes().getHeroSkillName(index_), heroes().getHeroSkillLevel(index_),
                  heroes().getHeroSkillDescription(index_), heroes().getHeroSkillTriggerChance(index_));
}

void LumoBuildHeroUpGrade::coverButton(int tag) {
    auto* button = window()->find<MenuItem>({kMenu, tag});
    button->addChild(Sprite::create("Hero_20.png"))->setAnchor({0, 0});
    // Also keeps the cover from being added twice: a disabled button can't start another upgrade,
    // which would lead back here.
    button->setEnabled(false);
}

void LumoBuildHeroUpGrade::OnMenuClicked(Node* sender) {
    switch (sender->tag()) {
        case kLevelButton: return HeroLevelUpCallback();
        case kSkillButton: return HeroSkillLevelUpCallback();
        case kCloseButton: return close();
    }
}

void LumoBuildHeroUpGrade::HeroLevelUpCallback() {
    // The altar's limit is checked before the stock, so a hero held back by the altar gets this
    // warning even when resources are short too.
    if (heroes().getIsHeroLevelOverLimit(index_)) return showWarning("请提高英雄祭坛等级");
    if (!price_.IsEnough) {
        addChild(create<HeroLevelUpPointLayer>(HeroLevelUpPointLayer::TipType::Resources));
        return;
    }
    hub().playEffect("level_up");
    heroes().sendServerData_HeroLevelUp(heroes().getHeroID(index_));
    heroes().AddHeroLevel(index_);
    // price_ still holds the cost of the level just bought, although the roster already has the
    // new level. The refresh below replaces it, so the payment has to come first. Going from level
    // 3 to 4, this pays the price of 4, and the refresh then fetches that of 5.
    hub().setIron(hub().getIron() - price_.Iron);
    hub().setOil(hub().getOil() - price_.Oil);

    RefreshHeroLevelUpResource();
    RefreshHeroLevelProperty();
    // The level on the card behind this panel has to be redrawn as well. A panel opened without a
    // card skips this.
    if (card_) card_->RefreshHeroLevel();
    AddHeroLevelUpParticle();
}

void LumoBuildHeroUpGrade::HeroSkillLevelUpCallback() {
    // Read before the level goes up, because the same call would afterwards give the cost of the
    // following level. The last level needs no check here, since the button is disabled once it is
    // reached.
    const int cost = heroes().getHeroSkillLevelUpCost(index_);
    if (hub().getSkillBook() < cost) {
        addChild(create<HeroLevelUpPointLayer>(HeroLevelUpPointLayer::TipType::SkillBooks));
        return;
    }
    hub().playEffect("level_up");
    heroes().sendServerData_HeroSkillLevelUp(heroes().getHeroID(index_));
    hub().setSkillBook(hub().getSkillBook() - cost);
    heroes().AddHeroSkillLevel(index_);

    // Switches to the single box and covers the button if this was the last level; the book count
    // below then shows no price.
    RefreshHeroSkillProperty();
    RefreshHeroSkillBook();
}

void LumoBuildHeroUpGrade::AddHeroLevelUpParticle() {
    constexpr int kAboveAll = 100000;
    Node* picture = window()->child(kPicture);
    // Placed on the hero's picture, at half its width and three tenths of its height.
    addEffect(picture, "shengji_yx", picture->size().at(0.5f, 0.3f), kAboveAll);
}

void LumoBuildHeroUpGrade::close() {
    // Undoes what the card's upgrade button switched off. The removal comes last, as it may free
    // this panel.
    heroes().getLumoBuildHeroAltar()->SetTouch(true);
    heroes().getHeroListTableView()->setTouchEnabled(true);
    removeFromParent();
}
