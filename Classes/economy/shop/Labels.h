#pragma once

// The game's kinds of label, and sizes and durations as labels show them.

#include <string>

#include "scene/Label.h"
#include "scene/Sprite.h"

/// "1d:2h:3m:4s". Zero parts are left out, with the colons beside them: "1h1s", and "" for no time at all.
std::string getTimeString(float seconds);

/// Says that the main base must first reach that level.
std::string baseLevelNotice(int level);

// From the measures of the 960 by 640 screen to ours.
float getlableSize(float fontSize);
float getWidth(float width);
float getHeight(float height);

bool isSmallScreen();
/// On the small-screen platform, gives the node that platform's scale; elsewhere leaves it alone.
void fitSmallScreen(engine::Node* node);

/// System-font text that wraps inside `box`.
engine::SystemLabel* create_auto(std::string text, float fontSize, engine::Size box,
                                 engine::Align align = engine::Align::Left);
/// One line of system-font text.
engine::SystemLabel* getLable(std::string text, int fontSize);

// Figures in the bitmap fonts. All but the first two are fitted to the small screen.
engine::BitmapLabel* getNameLable(std::string text);
engine::BitmapLabel* getPandelLable(std::string text);
engine::BitmapLabel* getNumberLable(std::string text);
engine::BitmapLabel* getLabel5(std::string text);
engine::BitmapLabel* getLabel6(std::string text);
engine::BitmapLabel* getLVLable(std::string text);

/// From the picture file `name`.png.
engine::Sprite* createSprite(const std::string& name);

/// How much oil, and how much iron, the main base itself stores.
int getBaseMaxplant();
int getBaseMaxore();
