#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {

enum class Align { Left, Center, Right };

/// Text, anchored at its centre, white unless tinted. Its size is its box or, without one, what the text measures.
/// Line feeds are honoured, bad UTF-8 is harmless, and setting the same text again costs nothing.
class Label : public Node {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setAlign(Align align);
    void setFlipX(bool flip) { flipX_ = flip; }

protected:
    Label() { setAnchor({0.5f, 0.5f}); }
    /// Measures the text and sets the size.
    virtual void layOut() = 0;
    /// How far a line of that width starts from the left edge.
    float indent(float lineWidth) const;
    void applyFlip(Renderer& renderer) const;

private:
    std::string text_;
    Align align_ = Align::Center;
    bool flipX_ = false;
};

/// Text in the system font, which stands for every font name.
class SystemLabel : public Label {
public:
    static SystemLabel* create(std::string text, float fontSize) {
        return make<SystemLabel>(std::move(text), fontSize);
    }
    /// Wraps at the box's width and starts at its top. A box of height 0 grows with the text.
    static SystemLabel* create(std::string text, float fontSize, Size box, Align align);

    explicit SystemLabel(std::string text = {}, float fontSize = 16);

    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    void setBox(Size box);
    /// A rim around the letters, for text that stands on pictures. kClear removes it.
    void setOutline(Color color) { outline_ = color; }

    void draw(Renderer& renderer) override;

protected:
    void layOut() override;

private:
    struct Line {
        std::u32string characters;
        float width = 0;
    };
    void addParagraph(std::string_view paragraph);
    void drawLines(Renderer& renderer, bool outline) const;

    float fontSize_;
    float lastScale_ = 0, settledScale_ = 1;  // glyphs are rendered for a scale only once it stands still
    Size box_;
    Color outline_ = kClear;
    std::vector<Line> lines_;
};

class BitmapFont;

/// Text in a bitmap font from the package. Glyphs that the font lacks are skipped.
class BitmapLabel : public Label {
public:
    static BitmapLabel* create(std::string text, const std::string& fontPath) {
        return make<BitmapLabel>(std::move(text), fontPath);
    }

    BitmapLabel(std::string text, const std::string& fontPath);

    void draw(Renderer& renderer) override;

protected:
    void layOut() override;

private:
    struct Quad {
        Rect where, pixels;
    };

    const BitmapFont& font_;
    std::vector<Quad> quads_;
};

}  // namespace engine
