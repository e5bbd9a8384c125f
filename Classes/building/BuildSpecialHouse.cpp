/*
 * Supplies the spell factory's side of the production panel: its layout, its queue, its load
 * figures, and what a tap on a kind, an info button or a cancel button leads to. The base class
 * draws the window and the queue, and calls back through the overrides. After each finished spell
 * upDateSpecialLayer lets the base redraw, then adds the made spells to the same row node.
 */
#include "building/BuildSpecialHouse.h"

#include "Engine.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "sprite/SpriteModel.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

// The row draws this many cells whatever is stored: missing spells get the blank picture, and
// entries of magicVector past the fourth are not drawn.
constexpr size_t kCells = 4;

Sprite* makeCell(const struct_TrainingSomeType& made) {
    const UnitKind spell{&kSpellKinds, kSpellKinds.indexOf(made.name)};
    Sprite* cell = Sprite::create(GameConstants::SpellIconsSmall[spell.index]);
    addPicture(cell, spell.badgePicture(), 0.75f, 0.06f)->setAnchor({0, 0});

    SystemLabel* count = place(cell, getLable(fmt::format("x{}", made.count), 20), 0.3f, 0.06f);
    count->setAnchor({1, 0});
    count->setOutline(kTextRim);
    return cell;
}

}  // namespace

const ProductionPanel::Design BuildSpecialHouse::kDesign = {
    .family = &kSpellKinds,
    .titleY = 0.91f,
    .firstIcon = {0.143f, 0.476f},
    .iconStep = {0.17f, 0},
    .foot = {.currencyScale = 0.9f, .price = {0.3f, 0.092f}, .badgeX = 0.93f},
    .infoButtonX = 0.78f,
    .lockText = "需要特种工厂等级",
    .lockY = 0.33f,  // clear of the info button
    .headX = 0.695f,
    .slotStep = 0.1f,
    .slotCount = {0.2f, 0.85f},
    .totalText = "技能总数量: ",
    .totalY = 0.645f,
    .justFullColor = kRed,
    .totalTimeY = 0.77f,
    .quickCaptionY = 0.72f,
    .quickButtonY = 0.65f,
    .quickPriceLabel = getNameLable,
};

// start() draws into nodes that build() creates, so the order matters; the tutorial script comes
// last, when the panel is complete.
bool BuildSpecialHouse::init() {
    if (!build()) return false;
    start();
    tutorial().exctrueScript("special_house");
    return true;
}

const ProductionPanel::Queue& BuildSpecialHouse::queue() const { return building_->getTrainingMagic(); }

float BuildSpecialHouse::timeToFinish() const { return building_->getTrainingMagicNeedTime(); }

// The level serves as both limits: at level 3, three spells fit, and the title counts the queue
// out of 3.
ProductionPanel::Load BuildSpecialHouse::load() const {
    const int level = building_->getSpriteModel()->level();
    return {.made = hub().getAllMagicSpace(),
            .queued = building_->getTrainingMagicNum(),
            .capacity = level,
            .queueLimit = level};
}

// redraw() empties queueRow_, so the cells and the heading must be added after it; added earlier,
// they would vanish.
void BuildSpecialHouse::upDateSpecialLayer() {
    redraw();

    const auto& made = hub().magicVector;
    for (size_t index = 0; index < kCells; ++index) {
        Sprite* cell = index < made.size() ? makeCell(made[index]) : Sprite::create(GameConstants::CtPicture);
        // Cells run left to right at x = 0.18, 0.315, 0.45 and 0.585.
        place(queueRow_, cell, 0.18f + 0.135f * index, 0.186f);
    }

    const Load now = load();
    SystemLabel* heading = getLable(fmt::format("已完成技能: {}/{}", now.made, now.capacity), getlableSize(22));
    heading->setAnchor({0, 0.5f});
    heading->setColor(kBlack);
    place(queueRow_, heading, 0.17f, 0.32f);
}

void BuildSpecialHouse::trainArmyIndex(int index) {
    hub().playEffect("building_click");
    buy(icons_[index].kind);
}

void BuildSpecialHouse::cancel(const std::string& id) { panelHost().addmessageLayer(Question::CancelSpell, id); }

void BuildSpecialHouse::openInfo(int index) {
    panelHost().setSkillLayerHide();
    panelHost().addMagicUpGrade(index, true);
}
