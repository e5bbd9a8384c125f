/*
 * Creates the game's labels in their fonts and turns durations, sizes and base properties into
 * what the labels show. Most label makers pass through fitSmallScreen, which changes the scale
 * only on one platform, so callers need not check for it.
 */
#include "economy/shop/Labels.h"

#include "core/Text.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "sprite/SpriteModel.h"

using namespace engine;

namespace {

// 800 by 480 against 960 by 640.
constexpr float kWidthRatio = 0.8333333f, kHeightRatio = 0.75f;

// Returns the label in its own type, so a maker can create, fit and return it in one expression.
template <class Widget>
Widget* fitted(Widget* label) {
    fitSmallScreen(label);
    return label;
}

// Gives 0 while there is no base model, so callers need no null check.
int baseProperty(const std::string& key) {
    SpriteModel* base = hub().getSpriteModel_base();
    return base ? base->getPropertyForInt(key) : 0;
}

}  // namespace

// Fractions of a second are cut off, and days are not wrapped into larger units. For 93784 seconds
// the parts are 1, 2, 3 and 4, giving "1d:2h:3m:4s".
std::string getTimeString(float seconds) {
    const struct {
        int count;
        char unit;
    } parts[] = {{static_cast<int>(seconds / 86400), 'd'},
                 {static_cast<int>(seconds / 3600) % 24, 'h'},
                 {static_cast<int>(seconds / 60) % 60, 'm'},
                 {static_cast<int>(seconds) % 60, 's'}};

    std::string text;
    bool followsPart = false;
    for (const auto& [count, unit] : parts) {
        if (count != 0) text += (followsPart ? ":" : "") + std::to_string(count) + unit;
        // A colon needs a non-zero part directly before it. For 3601 seconds the zero minutes
        // reset this flag, so the result is "1h1s".
        followsPart = count != 0;
    }
    return text;
}

std::string baseLevelNotice(int level) { return fmt::format("需要升级{}到{}级", getDataName(0), level); }

// Font sizes follow the height ratio: 20 becomes 15.
float getlableSize(float fontSize) { return fontSize * kHeightRatio; }
// A width of 960 becomes 800, and a height of 640 becomes 480 below.
float getWidth(float width) { return width * kWidthRatio; }
float getHeight(float height) { return height * kHeightRatio; }

bool isSmallScreen() { return hub().getDevice_platform() == kSmallScreenPlatform; }

void fitSmallScreen(Node* node) {
    if (isSmallScreen()) node->setScale(hub().getAndroidscaleX(), hub().getAndroidscaleY());
}

SystemLabel* create_auto(std::string text, float fontSize, Size box, Align align) {
    return SystemLabel::create(std::move(text), fontSize, box, align);
}

SystemLabel* getLable(std::string text, int fontSize) { return fitted(SystemLabel::create(std::move(text), fontSize)); }

BitmapLabel* getNameLable(std::string text) { return BitmapLabel::create(std::move(text), "fonts/ztxiao2_0.fnt"); }
BitmapLabel* getPandelLable(std::string text) { return BitmapLabel::create(std::move(text), "fonts/ztda_0.fnt"); }
BitmapLabel* getNumberLable(std::string text) {
    return fitted(BitmapLabel::create(std::move(text), "fonts/ztxiao_0.fnt"));
}
BitmapLabel* getLabel5(std::string text) { return fitted(BitmapLabel::create(std::move(text), "fonts/ztxiao3_0.fnt")); }
BitmapLabel* getLabel6(std::string text) { return fitted(BitmapLabel::create(std::move(text), "fonts/ztxiao4_0.fnt")); }
BitmapLabel* getLVLable(std::string text) { return fitted(BitmapLabel::create(std::move(text), "fonts/ztda2_0.fnt")); }

Sprite* createSprite(const std::string& name) { return Sprite::create(name + ".png"); }

int getBaseMaxplant() { return baseProperty("max_stored_oil"); }
int getBaseMaxore() { return baseProperty("max_stored_iron"); }
