/*
 * Turns a chat message into labels and emoticon sprites on a row node. addMessage() walks through
 * the text and hands characters and # codes to a Typesetter, which gathers characters into a run
 * and draws it through addShadowFont() when a code, a full line or the end of the message closes
 * it. finish() therefore has to come last: it draws the run still open and gives the line count.
 */
#include "chat/ChatText.h"

#include <algorithm>
#include <array>
#include <optional>

#include "Engine.h"
#include "app/ShareClass.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "dialog/TextBlock.h"
#include "text/Font.h"

using namespace engine;

namespace chatText {
namespace {

constexpr size_t kCodeLength = 3;
constexpr float kEmoticonScale = 0.8f;
constexpr char32_t kFirstWideCharacter = 0x80;

float measure(char32_t narrowCharacter) {
    // Each width is worked out once and kept. The character must be below 0x80, since it serves as
    // the index.
    static std::array<std::optional<float>, kFirstWideCharacter> widths;
    std::optional<float>& width = widths[narrowCharacter];
    if (!width) width = ShareClass::calculateStringSize(static_cast<char>(narrowCharacter), "Arial-BoldMT", kFontSize);
    return *width;
}

// In UTF-8 every byte of a character after the first has the form 10xxxxxx.
bool continuesCharacter(char byte) { return (byte & 0xC0) == 0x80; }

/// Collects characters into runs of one colour on one line. Lines are filled by a generous estimate of each width,
/// while everything is placed by the width that it is drawn with.
class Typesetter {
public:
    Typesetter(Node* row, float indent, float width, Color color)
        : row_(row),
          limit_(width - kFontSize / 2 * Director::frameSize().width / 800),
          filled_(indent),
          pen_(indent, 0),
          color_(color) {}

    void addCharacter(char32_t character) {
        run_ += toUtf8(character);
        // A narrow character counts twice its measured width and a wide one the full 24, both
        // times the horizontal scale.
        fill(scale_.x * (character < kFirstWideCharacter ? 2 * measure(character) : kFontSize));
    }

    void addCode(int code) {
        // The text gathered so far must be drawn before the colour or the pen changes.
        endRun();
        if (code < kFirstEmoticonCode) {
            color_ = markupColor(code).value_or(color_);
            return;
        }
        Sprite* picture = row_->addAt(Sprite::create(emoticonPicture(code - kFirstEmoticonCode)), pen_);
        picture->setAnchor({0, 0});
        picture->setScale(kEmoticonScale * scale_.x, kEmoticonScale * scale_.y);
        // The pen moves before fill(), which may send it to the start of the next line.
        pen_.x += picture->boundingBox().width;
        fill(picture->boundingBox().width);
    }

    /// Gives the number of lines.
    int finish() {
        endRun();
        return lines_;
    }

private:
    /// Whatever crosses the limit is the last thing on its line.
    void fill(float width) {
        filled_ += width;
        if (filled_ < limit_) return;
        endRun();
        filled_ = 0;
        // With one line so far this gives y = -1 * 36 and raises the count to 2.
        pen_ = {0, -lines_++ * kLineHeight};
    }

    void endRun() {
        if (run_.empty()) return;
        addShadowFont(row_, run_, pen_, color_);
        pen_.x += scale_.x * Font::width(run_, kFontSize);
        run_.clear();
    }

    const Vec2 scale_{hub().getAndroidscaleX(), hub().getAndroidscaleY()};
    Node* row_;
    float limit_, filled_;
    Vec2 pen_;
    Color color_;
    std::string run_;
    int lines_ = 1;
};

}  // namespace

const std::array<std::string, kEmoticons>& InitExpressionNameVector() {
    static const auto _ExpressionNameVector = [] {
        std::array<std::string, kEmoticons> all;
        for (int i = 0; i < kEmoticons; ++i) all[i] = fmt::format("Emoticon_{}.png", i);
        return all;
    }();
    return _ExpressionNameVector;
}

const std::string& emoticonPicture(int index) {
    return InitExpressionNameVector()[index >= 0 && index < kEmoticons ? index : 0];
}

float getStrLength(std::string_view text) {
    float width = 0;
    while (!text.empty()) {
        const char32_t character = takeCharacter(text);
        width += character < kFirstWideCharacter ? measure(character) : kFontSize * hub().getAndroidscaleX();
    }
    return width;
}

void addShadowFont(Node* row, const std::string& text, Vec2 position, Color color) {
    const auto add = [&](Vec2 corner, Color ink) {
        SystemLabel* label = row->addAt(SystemLabel::create(text, kFontSize), corner);
        label->setAnchor({0, 0});
        label->setScale(hub().getAndroidscaleX(), hub().getAndroidscaleY());
        label->setColor(ink);
    };
    add(position, kBlack);
    // Added second so that it lies over the black copy, one unit to the left and up.
    add(position + Vec2(-1, 1), color);
}

int addMessage(Node* row, std::string_view text, float indent, float width, Color color) {
    Typesetter typesetter(row, indent, width, color);
    while (!text.empty()) {
        if (text[0] != '#') {
            // A line feed would let a sender write over the rows above.
            typesetter.addCharacter(std::max(takeCharacter(text), U' '));
            continue;
        }
        typesetter.addCode(toInt(text.substr(1, kCodeLength - 1)));
        // For a lone # at the end, the min stops the cut at the text's length. If the two bytes
        // split a longer character, the loop drops the rest of it, so that decoding resumes at a
        // whole one.
        text.remove_prefix(std::min(kCodeLength, text.size()));
        while (!text.empty() && continuesCharacter(text[0])) text.remove_prefix(1);
    }
    return typesetter.finish();
}

}  // namespace chatText
