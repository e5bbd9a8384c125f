/*
 * Lays out the window for trading a hero for skill books: the question, a note, the hero's name,
 * level and stars in red, and the number of books beside their picture. The caller supplies the
 * wording and the amount.
 */
#include "economy/hero/HeroExchangePrompt.h"

#include "Engine.h"
#include "dialog/Widgets.h"
#include "economy/hero/HeroScreens.h"

using namespace engine;

Node* HeroExchangePrompt::showOffer(const Wording& wording, const std::string& heroId, int level, int skillBooks) {
    SpriteFrame::loadSheet("Public_pictures/Ui_RetainPictures.plist");
    CreateWindow(wording.title);

    const auto addLine = [this](const std::string& text, float size, float y, Color color) {
        SystemLabel* line = place(panel_, SystemLabel::create(text, size), 0.5f, y);
        line->setColor(color);
        return line;
    };
    Node* question = addLine(wording.question, wording.questionSize, 0.75f, kBlack);
    addLine(wording.note, 15, 0.67f, kBlack);
    addLine(fmt::format("{} LV{} {}星", heroes().GetHeroName(heroId), level, heroes().GetHeroQuality(heroId)), 20,
            0.54f, kRed);

    addPicture(panel_, "Retain_4.png", 0.45f, 0.4f);
    // Anchored at its left edge, the number grows to the right, away from the picture, however
    // many digits it has.
    place(panel_, BitmapLabel::create(std::to_string(skillBooks), "fonts/ztda2_0.fnt"), 0.55f, 0.4f)
        ->setAnchor({0, 0.5f});
    return question;
}
