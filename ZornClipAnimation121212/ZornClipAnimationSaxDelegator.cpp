/*
 * Collects the sheets, frames and animations of a clip file while the XML reader reports its
 * elements. startElement remembers the section or tag and appends an empty record where one
 * begins; textHandler then fills the latest record according to that tag. endElement clears the
 * tag, so the blanks between elements are ignored. Only one tag is remembered, not a stack, and
 * ZornClipAnimateCache takes the three lists after parsing.
 */
#include "ZornClipAnimationSaxDelegator.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Text.h"

using namespace engine;

namespace zorn {
namespace {

// Drops the fraction and limits the result to the range of int, since casting a larger double is
// undefined: 3.9 gives 3 and 1e12 gives 2147483647. A NaN fails the comparison and gives
// INT32_MIN.
int truncatedNumber(std::string_view text) {
    const double number = toDouble(text);
    return number > INT32_MIN ? static_cast<int>(std::min<double>(number, INT32_MAX)) : INT32_MIN;
}

}  // namespace

ZornClipAnimationSaxDelegator::Tag ZornClipAnimationSaxDelegator::tagNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Tag> kTags[] = {
        {"plist", Tag::Plist},     {"frame", Tag::Frame},         {"name", Tag::Name},
        {"attack", Tag::Attack},   {"collision", Tag::Collision}, {"sprite", Tag::Sprite},
        {"texture", Tag::Texture}, {"position", Tag::Position},   {"flipx", Tag::FlipX},
        {"rotated", Tag::Rotated}, {"action", Tag::Action},       {"id", Tag::Id}};
    for (const auto& [tagName, tag] : kTags)
        if (tagName == name) return tag;
    // Unknown elements end up here, and textHandler then drops their text.
    return Tag::None;
}

void ZornClipAnimationSaxDelegator::startElement(const std::string& name, const XmlAttributes&) {
    static constexpr std::pair<std::string_view, Section> kSections[] = {
        {"plists", Section::Sheets}, {"frames", Section::Frames}, {"actions", Section::Animations}};
    for (const auto& [sectionName, section] : kSections) {
        if (sectionName != name) continue;
        // Stays in force until another section opens. storeName depends on it, because frames and
        // animations both use the element "name".
        m_section = section;
        return;
    }

    m_tag = tagNamed(name);
    m_hadText = false;
    if (m_tag == Tag::Frame) frames.emplace_back();
    if (m_tag == Tag::Action) animations.emplace_back();
    // A sprite that comes before any frame has nowhere to go and is dropped.
    if (m_tag == Tag::Sprite && getCurrentFrame()) frames.back().modules.emplace_back();
}

void ZornClipAnimationSaxDelegator::endElement(const std::string&) {
    // An empty element may bring no text event, and without this call the animation would be one
    // frame short.
    if (m_tag == Tag::Id && !m_hadText) textHandler("");  // An empty index is 0.
    m_tag = Tag::None;
}

void ZornClipAnimationSaxDelegator::textHandler(const std::string& text) {
    m_hadText = true;
    switch (m_tag) {
        case Tag::Plist: sheets.push_back(text); break;
        case Tag::Name: storeName(text); break;
        case Tag::Attack:
            if (auto* frame = getCurrentFrame()) frame->attackRect = parseRect(text);
            break;
        case Tag::Collision:
            if (auto* frame = getCurrentFrame()) frame->collisionRect = parseRect(text);
            break;
        case Tag::Texture:
        case Tag::Position:
        case Tag::FlipX:
        case Tag::Rotated: storeModuleValue(text); break;
        case Tag::Id:
            // The index is not checked here, as frames may still follow; buildAnimations skips
            // those out of range.
            if (auto* animation = getCurrentAction()) animation->frameIndexes.push_back(truncatedNumber(text));
            break;
        default: break;
    }
}

// A name outside the frames and actions sections is ignored.
void ZornClipAnimationSaxDelegator::storeName(const std::string& text) {
    if (m_section == Section::Frames && getCurrentFrame()) frames.back().name = text;
    if (m_section == Section::Animations && getCurrentAction()) animations.back().name = text;
}

void ZornClipAnimationSaxDelegator::storeModuleValue(const std::string& text) {
    ZornModuleData* module = getCurrentSprite();
    if (!module) return;
    if (m_tag == Tag::Texture) module->spriteFrameName = text;
    if (m_tag == Tag::Position) module->position = parsePoint(text);
    // Only the exact text "true" flips; "True" or "1" does not.
    if (m_tag == Tag::FlipX) module->flipX = text == "true";
    // Whole degrees only: 45.7 becomes 45.
    if (m_tag == Tag::Rotated) module->rotation = static_cast<float>(truncatedNumber(text));
}

// The pointer leads into a vector and is good only until the next frame is appended, so callers
// fetch it anew for each value.
ZornFrameData* ZornClipAnimationSaxDelegator::getCurrentFrame() {
    return verify(!frames.empty()) ? &frames.back() : nullptr;
}

// Looks only in the latest frame. A value that comes before that frame's first sprite is dropped
// and does not alter a module of the frame before.
ZornModuleData* ZornClipAnimationSaxDelegator::getCurrentSprite() {
    ZornFrameData* frame = getCurrentFrame();
    return frame && verify(!frame->modules.empty()) ? &frame->modules.back() : nullptr;
}

ZornAnimationData* ZornClipAnimationSaxDelegator::getCurrentAction() {
    return verify(!animations.empty()) ? &animations.back() : nullptr;
}

}  // namespace zorn
