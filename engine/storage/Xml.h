#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The attributes of one element, in document order.
struct XmlAttributes : std::vector<std::pair<std::string, std::string>> {
    bool has(std::string_view name) const;
    /// Empty when absent.
    const std::string& text(std::string_view name) const;
    /// `fallback` when absent; 0 when there but no number.
    int integer(std::string_view name, int fallback = 0) const;
    float real(std::string_view name, float fallback = 0) const;
    bool flag(std::string_view name, bool fallback = false) const;
};

/// Reads XML as a stream of events: derive, override and call `parse`. On an error, which is logged, the events
/// before it have been delivered.
class SaxReader {
public:
    virtual ~SaxReader() = default;

    /// `source` names the text in the log.
    bool parse(std::string_view xml, std::string_view source = "XML");
    /// Reads a file of the package.
    bool parseFile(std::string_view path);

    virtual void startElement(const std::string& name, const XmlAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    /// All the text between two tags, in one piece and untrimmed.
    virtual void textHandler(const std::string&) {}
};

/// A whole XML document as a tree.
struct XmlElement {
    std::string name;
    XmlAttributes attributes;
    /// The text directly inside, untrimmed.
    std::string text;
    std::vector<XmlElement> children;

    /// The root element, or nothing if the document is malformed.
    static std::optional<XmlElement> parse(std::string_view xml, std::string_view source = "XML");
    static std::optional<XmlElement> parseFile(std::string_view path);

    /// The first child of that name, or null.
    const XmlElement* child(std::string_view childName) const;
};

}  // namespace engine
