/*
 * Parses XML with expat, either as a run of events for a SaxReader or as a tree of elements, which
 * TreeBuilder makes from those same events. Relay stands between expat's C callbacks and the
 * reader, and holds text back until the next tag. An error is logged with its line and ends the
 * parse, but the reader may already have received events for everything before it.
 */
#include "storage/Xml.h"

#include <expat.h>

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "json/Json.h"
#include "storage/Files.h"

namespace engine {
namespace {

/// Trees are walked and freed recursively, so a document may not nest without end.
constexpr int kDeepest = 256;

/// Passes the parser's events on, joining the pieces in which it hands over text.
struct Relay {
    SaxReader& reader;
    XML_Parser parser;
    std::string text;
    int depth = 0;

    // Runs before each tag is passed on, so the reader gets text in document order and in one
    // piece between two tags. Empty text is not reported.
    void flushText() {
        if (!text.empty()) reader.textHandler(std::exchange(text, {}));
    }

    static void onStart(void* self, const char* name, const char** pairs) {
        Relay& relay = *static_cast<Relay*>(self);
        relay.flushText();
        // The 257th nested level aborts the parse for good. The handler still runs to its end, so
        // the reader does receive this element.
        if (++relay.depth > kDeepest) XML_StopParser(relay.parser, false);
        XmlAttributes attributes;
        // Expat alternates names and values and closes the list with a null pointer.
        for (; *pairs; pairs += 2) attributes.emplace_back(pairs[0], pairs[1]);
        relay.reader.startElement(name, attributes);
    }

    static void onEnd(void* self, const char* name) {
        Relay& relay = *static_cast<Relay*>(self);
        relay.flushText();
        --relay.depth;
        relay.reader.endElement(name);
    }

    static void onText(void* self, const char* text, int length) {
        static_cast<Relay*>(self)->text.append(text, length);
    }
};

// Each closed element moves into the children of the one around it. The root moves into the
// holder, which is never closed itself, so there is an open element to receive every child.
class TreeBuilder final : public SaxReader {
public:
    /// The elements still open, below a holder for the root.
    std::vector<XmlElement> open{1};

    void startElement(const std::string& name, const XmlAttributes& attributes) override {
        open.push_back({name, attributes});
    }
    void endElement(const std::string&) override {
        // The element is taken off the stack first, because only then is its parent the last one.
        XmlElement done = std::move(open.back());
        open.pop_back();
        open.back().children.push_back(std::move(done));
    }
    // Text before, between and after child elements is joined into one string, without a trace of
    // where the children stood.
    void textHandler(const std::string& text) override { open.back().text += text; }
};

}  // namespace

bool XmlAttributes::has(std::string_view name) const {
    return std::ranges::find(*this, name, &value_type::first) != end();
}

const std::string& XmlAttributes::text(std::string_view name) const {
    // Static because the caller gets a reference, which must outlive this call.
    static const std::string absent;
    auto found = std::ranges::find(*this, name, &value_type::first);
    return found == end() ? absent : found->second;
}

// The fallback stands in only for an absent attribute; one that is present is converted, whatever
// its text.
int XmlAttributes::integer(std::string_view name, int fallback) const {
    return has(name) ? Json(text(name)).asInt() : fallback;
}

float XmlAttributes::real(std::string_view name, float fallback) const {
    return has(name) ? Json(text(name)).asFloat() : fallback;
}

bool XmlAttributes::flag(std::string_view name, bool fallback) const {
    return has(name) ? Json(text(name)).asBool() : fallback;
}

bool SaxReader::parse(std::string_view xml, std::string_view source) {
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    // Expat keeps only a pointer to the relay, which therefore has to live until parsing is over.
    Relay relay{*this, parser.get()};
    XML_SetUserData(parser.get(), &relay);
    XML_SetElementHandler(parser.get(), Relay::onStart, Relay::onEnd);
    XML_SetCharacterDataHandler(parser.get(), Relay::onText);
    // The last argument says that no more input follows, so a document cut off in the middle is an
    // error.
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), true) == XML_STATUS_OK) return true;
    logWarning("{}, line {}: {}", source, XML_GetCurrentLineNumber(parser.get()),
               XML_ErrorString(XML_GetErrorCode(parser.get())));
    return false;
}

bool SaxReader::parseFile(std::string_view path) {
    std::optional<std::string> xml = Files::read(path);
    // An absent file gives false without a second message, as Files::read has reported it.
    return xml && parse(*xml, path);
}

std::optional<XmlElement> XmlElement::parse(std::string_view xml, std::string_view source) {
    TreeBuilder builder;
    if (!builder.parse(xml, source)) return std::nullopt;
    // Well-formed XML has exactly one root, so after a successful parse the holder has a first
    // child.
    return std::move(builder.open.front().children.front());
}

std::optional<XmlElement> XmlElement::parseFile(std::string_view path) {
    std::optional<std::string> xml = Files::read(path);
    return xml ? parse(*xml, path) : std::nullopt;
}

// Gives the first direct child of that name. The pointer leads into `children` and is valid only
// until that list changes.
const XmlElement* XmlElement::child(std::string_view childName) const {
    auto found = std::ranges::find(children, childName, &XmlElement::name);
    return found == children.end() ? nullptr : &*found;
}

}  // namespace engine
