/*
 * Plans one job for each file in the two folders. The bytes are read while planning, and the job
 * later puts them into its output unchanged. XML files are first parsed with Expat, which reports
 * faults in their syntax and records the files that their attributes name as references.
 */
#include "copies/Copies.h"

#include <expat.h>

#include <algorithm>
#include <memory>

#include "core/Files.h"

namespace pack {
namespace {

constexpr std::string_view kNamingAttributes[] = {"picture", "normal", "pressed", "disabled", "font"};

void requireNamedFiles(void* parser, const char*, const char** attributes) {
    auto& output = *static_cast<Output*>(XML_GetUserData(static_cast<XML_Parser>(parser)));
    const int line = XML_GetCurrentLineNumber(static_cast<XML_Parser>(parser));
    // Expat gives names and values in turn and ends them with a null pointer. An empty value names
    // no file and is passed over.
    for (; *attributes; attributes += 2) {
        if (std::ranges::count(kNamingAttributes, attributes[0]) && *attributes[1]) output.require(attributes[1], line);
    }
}

void checkXml(const std::string& source, const std::string& bytes, Output& output) {
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> owner(XML_ParserCreate(nullptr), XML_ParserFree);
    XML_Parser parser = owner.get();
    XML_SetUserData(parser, &output);
    // The handler then gets the parser itself, from which it can reach both the output and the
    // current line.
    XML_UseParserAsHandlerArg(parser);
    XML_SetStartElementHandler(parser, requireNamedFiles);
    // The final flag says that this is the whole document, so an element left open is a fault.
    if (XML_Parse(parser, bytes.data(), bytes.size(), true) != XML_STATUS_OK)
        throw Error({source, int(XML_GetCurrentLineNumber(parser))}, XML_ErrorString(XML_GetErrorCode(parser)));
}

}  // namespace

void planCopies(Plan& plan) {
    // Layouts lose the name of their folder; scripts keep theirs.
    for (const auto& [folder, dropped] : {std::pair{"layouts", "layouts/"}, {"tutorial", ""}}) {
        const std::string root = plan.path(dropped);
        for (const auto& source : listFiles(plan.path(folder))) {
            const std::string path = source.substr(root.size()), bytes = readFile(source);
            // The text holds the path as well as the bytes, as the output depends on both. The job
            // captures copies, because it runs after the loop's variables are gone.
            plan.add({source}, path + '\n' + bytes, [=](Output& output) {
                if (path.ends_with(".lmbi") || path.ends_with(".plist")) checkXml(source, bytes, output);
                output.addFile(path, bytes);
            });
        }
    }
}

}  // namespace pack
