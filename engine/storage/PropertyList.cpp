/*
 * Converts the element tree of an XML property list into Json by recursion. Text and package files
 * share the conversion, and a failed parse of either ends as a null node.
 */
#include "storage/PropertyList.h"

#include "storage/Xml.h"

namespace engine {
namespace {

Json valueOf(const XmlElement& element) {
    if (element.name == "plist") return element.children.empty() ? Json() : valueOf(element.children.front());
    if (element.name == "true" || element.name == "false") return element.name == "true";
    if (element.name != "dict" && element.name != "array") return element.text;

    Json container = element.name == "dict" ? Json::object() : Json::array();
    std::string key;
    for (const XmlElement& child : element.children) {
        if (child.name == "key") {
            key = child.text;
        } else {
            // A dict lists keys and values as siblings, so a key waits here for the element after
            // it. Taking it out with exchange leaves the name empty for the next value, as it is
            // for the items of an array.
            container.add(Json(std::exchange(key, {}), valueOf(child)));
        }
    }
    return container;
}

Json valueOf(const std::optional<XmlElement>& root) { return root ? valueOf(*root) : Json(); }

}  // namespace

Json parsePropertyList(std::string_view xml, std::string_view source) {
    return valueOf(XmlElement::parse(xml, source));
}

Json readPropertyList(std::string_view path) { return valueOf(XmlElement::parseFile(path)); }

}  // namespace engine
