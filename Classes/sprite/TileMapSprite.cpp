/*
 * Gives a map object its child nodes, its link to the hub's selection, its ground plate and the
 * coloured grid under it. The kind of object is read from the model's type and name, so a model
 * must be set before those queries are used. updateBackGround sets the plate's place and state,
 * and draw reads that state: anything but Normal on the selected object brings up the footprint.
 */
#include "sprite/TileMapSprite.h"

#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "render/Renderer.h"
#include "sprite/SpriteBackGround.h"

using namespace engine;

namespace {

constexpr int kUnderClip = -1, kOverClip = 100, kOverEverything = 10000;
// Order among the children of the build background, not among this object's own nodes.
constexpr int kRuinZ = 100;

struct FootprintColors {
    Color fill, lines;
};
constexpr FootprintColors kTaken{{219, 0, 0}, {255, 50, 30}};
constexpr FootprintColors kFree{{0, 219, 0}, {50, 255, 30}};
constexpr float kGridLineWidth = 5;

}  // namespace

TileMapSprite* TileMapSprite::create(std::string clipFolder) { return make<TileMapSprite>(std::move(clipFolder)); }

TileMapSprite::TileMapSprite(std::string clipFolder)
    : filePath_(std::move(clipFolder)),
      infoNode_(addChild(make<Node>(), kOverClip)),
      nameNode_(addChild(make<Node>(), kOverClip)),
      hpBarNode_(addChild(make<Node>(), kOverClip)),
      badgeNode_(addChild(make<Node>(), kOverClip)),
      timerNode_(addChild(make<Node>(), kOverClip)),
      rangeNode_(addChild(make<Node>(), kUnderClip)),
      clickNode_(addChild(make<Node>(), kOverEverything)) {}

TileMapSprite::~TileMapSprite() {
    // The model keeps a plain pointer to its listener and would call a destroyed object at its
    // next write.
    if (model_) model_->removeListener(this);
    hub().forgetMapObject(this);
}

bool TileMapSprite::isScenery() const {
    const std::string& type = model_->type();
    return type == "block" || type == "decor" || type == "item";
}

bool TileMapSprite::isFigure() const { return model_->type() == "soldiers" || model_->type() == "hero"; }

bool TileMapSprite::isProducer() const { return model_->name() == "oil_field" || model_->name() == "iron_ore"; }

bool TileMapSprite::isSelected() const { return hub().getTouchSprite() == this; }

void TileMapSprite::deselect() {
    // Clears only its own selection, so another object's stays.
    if (isSelected()) hub().setTouchSprite(nullptr);
}

int TileMapSprite::getSpriteMaxHp() const {
    return isCanAttack() ? getSpriteLvDataFromUserData("hitpoints").asInt() : 0;
}

void TileMapSprite::removeSelf() {
    if (model_->type() == "hero") return;
    TileMapLayer* map = hub().getMap_layer();
    // Taken off the map before it gets a new parent. The model is read again afterwards, so the
    // object must outlive this call.
    map->removeSpriteNode(this, false);
    if (model_->type() != "soldiers") map->getbuildBackground()->addChild(this, kRuinZ);
}

void TileMapSprite::setSpriteBackGround(SpriteBackGround* plate) {
    // A block ignores the plate it is given, and without a plate updateBackGround does nothing.
    if (model_->type() != "block") plate_ = plate;
    updateBackGround(PlateState::Normal);
}

void TileMapSprite::updateBackGround(PlateState state) {
    if (!plate_) return;
    plate_->setPosition(position());
    plate_->setState(state);
    plate_->update();
}

void TileMapSprite::draw(Renderer& renderer) {
    // Drawn before the base class draws, so that the grid lies under the object.
    if (isSelected() && plate_ && plate_->getState() != PlateState::Normal) drawFootprint(renderer);
    ZornClipSprite::draw(renderer);
}

void TileMapSprite::drawFootprint(Renderer& renderer) const {
    const int side = model_->builder_queryTileWidth();
    if (side < 1) return;
    const FootprintColors& colors = plate_->getState() == PlateState::Collision ? kTaken : kFree;
    const auto corner = [&](int m, int n) { return tiles::offset(m, n) - model_->builder_clacAnchorOffset(); };

    // Left, top, right and bottom, counted from the centre: for size 2 (-56, 0), (0, 42), (56, 0)
    // and (0, -42).
    const Vec2 diamond[] = {corner(0, side), corner(0, 0), corner(side, 0), corner(side, side)};
    renderer.fillPolygon(diamond, colors.fill);
    const float lineWidth = kGridLineWidth * hub().getMap_layer()->getMapNode()->scale();
    // Runs up to side itself to draw the closing edges: size 3 takes four lines each way.
    for (int i = 0; i <= side; ++i) {
        renderer.drawLine(corner(0, i), corner(side, i), lineWidth, colors.lines);
        renderer.drawLine(corner(i, 0), corner(i, side), lineWidth, colors.lines);
    }
}
