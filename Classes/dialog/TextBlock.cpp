/*
 * Sets text with colour marks as rows of labels. `addText` cuts the text into characters and marks
 * and feeds them to a Typesetter, which gathers a run until the colour changes or the line is full
 * and then hands it to `addShadowFont`. The text must end with `endLine`, or the last run is never
 * added.
 */
#include "dialog/TextBlock.h"

#include <utility>

#include "app/ShareClass.h"
#include "core/Text.h"

using namespace engine;

namespace {

// The index is the number in the mark, so the order matters: "#04" gives entry 4, red.
constexpr Color kMarkupColors[] = {kWhite,        kYellow, kBlue,         kGreen, kRed,
                                   {255, 0, 255}, kBlack,  {255, 127, 0}, kGray,  kWhite};
constexpr size_t kMarkupLength = 3;

// Reads the length of a UTF-8 character from its first byte: 0xE7 gives 3.
size_t characterLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

/// Collects characters into runs of one colour on one line, and adds each run as a label.
class Typesetter {
public:
    Typesetter(Node* parent, Vec2 origin, float width, const TextStyle& style)
        : parent_(parent), lineOrigin_(origin), width_(width), style_(style) {}

    void changeColor(Color color) {
        // The box is just as wide as the run, and the next run starts where this one ends.
        flush(lineWidth_ - runStart_);
        style_.color = color;
    }

    void add(std::string_view character) {
        run_ += character;
        lineWidth_ += character.size() > 1
                          ? style_.fontSize
                          : ShareClass::calculateStringSize(character[0], "Arial-BoldMT", style_.fontSize);
        // Checked after the character has been added. With width 200 and font size 20 the line
        // ends on reaching 180, after nine wide characters.
        if (lineWidth_ >= width_ - style_.fontSize) endLine();
    }

    void endLine() {
        // Must come before the origin moves, since the run still belongs to the old line.
        flush(width_);
        lineOrigin_.y -= style_.lineSpacing + style_.fontSize;
        lineWidth_ = runStart_ = 0;
    }

private:
    void flush(float boxWidth) {
        // An empty run means `runStart_` already equals `lineWidth_`, so nothing is lost by
        // leaving here.
        if (run_.empty()) return;
        addShadowFont(parent_, std::exchange(run_, {}), lineOrigin_ + Vec2(runStart_, 0),
                      {boxWidth, style_.fontSize + 5}, style_);
        runStart_ = lineWidth_;
    }

    Node* parent_;
    Vec2 lineOrigin_;
    float width_;
    TextStyle style_;
    std::string run_;
    float runStart_ = 0, lineWidth_ = 0;
};

}  // namespace

SystemLabel* addShadowFont(Node* parent, const std::string& text, Vec2 position, Size box, const TextStyle& style) {
    const auto add = [&](Vec2 corner, Color color) {
        SystemLabel* label = parent->addAt(SystemLabel::create(text, style.fontSize, box, style.align), corner);
        label->setAnchor({0, 0});
        label->setColor(color);
        return label;
    };
    // Added first so that the text is drawn over it. The caller gets only the text label; a later
    // change of its words does not reach the shadow.
    if (style.shadow != kClear) add(position, style.shadow);
    return add(position + Vec2(-1, 1), style.color);
}

void addText(Node* parent, std::string_view text, Vec2 position, float width, TextStyle style) {
    Typesetter typesetter(parent, position, width, style);
    while (!text.empty()) {
        const bool isMarkup = text[0] == '#';
        const size_t length = isMarkup ? kMarkupLength : characterLength(text[0]);
        // A mark or character cut off at the end, such as "#0", ends the text instead of being
        // read past its end.
        if (length > text.size()) break;

        if (!isMarkup) {
            typesetter.add(text.substr(0, length));
        } else if (const auto color = markupColor(toInt(text.substr(1, 2)))) {
            typesetter.changeColor(*color);
        }
        // A mark with an unknown number, such as "#42", is skipped too and leaves the colour as it
        // was.
        text.remove_prefix(length);
    }
    typesetter.endLine();
}

std::optional<Color> markupColor(int code) {
    if (code < 0 || code >= std::ssize(kMarkupColors)) return std::nullopt;
    return kMarkupColors[code];
}
