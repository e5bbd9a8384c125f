/*
 * Turns a request type into the text that goes on the wire, reading the row that findRequestForm
 * returns. A type without a row fails verify and yields an empty string.
 */
#include "protocol/HttpProtocolTool.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Text.h"

using namespace engine;

std::string HttpProtocolTool::getUrlMethod(HttpProtocolType type) {
    const RequestForm* form = findRequestForm(type);
    if (!verify(form != nullptr)) return {};
    return fmt::format("method={}", form->method);
}

std::string HttpProtocolTool::createUrlParam(HttpProtocolType type, std::string_view uid, const Values& values) {
    const RequestForm* form = findRequestForm(type);
    if (!verify(form != nullptr && values.size() >= form->parameterCount())) return {};
    std::string query = "uid=" + percentEncode(uid);
    // Values are matched to keys by position: too few have failed the check above, and surplus
    // ones are ignored. A move can give uid=7&x=3&y=4&to_x=5&to_y=6.
    for (size_t i = 0; i < form->parameterCount(); ++i) {
        query += fmt::format("&{}={}", form->parameters[i].key, percentEncode(values[i]));
    }
    return query;
}

std::string HttpProtocolTool::getRequestTag(HttpProtocolType type) {
    const RequestForm* form = findRequestForm(type);
    if (!verify(form != nullptr)) return {};
    return fmt::format("{}:{}", form->name, static_cast<int32_t>(Clock::milliseconds()));
}
