/*
 * Collects the symbols of a folder's SVG files by id and draws them, or loose SVG elements,
 * through librsvg. For an icon it gathers the symbol with everything that it refers to, wraps this
 * in a small document with shared styles and the palette gradients it uses, and renders that into
 * a box. Problems are reported with a location: that of the symbol, or that of the line that asked
 * for it.
 */
#include "pictures/Icons.h"

#include <fmt/core.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <set>

#include "core/Files.h"

namespace pack {
namespace {

/// What stands between `before` and the next quotation mark, for every `before` in the text.
std::vector<std::string> valuesAfter(const std::string& text, std::string_view before) {
    std::vector<std::string> values;
    for (size_t at = 0; (at = text.find(before, at)) != text.npos;) {
        at += before.size();
        values.push_back(text.substr(at, text.find('"', at) - at));
    }
    return values;
}

/// An icon may have the name of a colour, as oil and iron do, but their ids must differ.
std::string withIconPrefix(std::string svg) {
    for (const std::string_view before : {"<symbol id=\"", "href=\"#"}) {
        // The position moves past the match before the insertion there, so the next search cannot
        // find the same place again.
        for (size_t at = 0; (at = svg.find(before, at)) != svg.npos;) svg.insert(at += before.size(), "icon-");
    }
    return svg;
}

std::string gradient(const std::string& name, const Colour& colour) {
    return fmt::format(R"(<linearGradient id="{}" x1=".2" y1="0" x2=".7" y2="1"><stop stop-color="{}"/>)"
                       R"(<stop offset=".45" stop-color="{}"/><stop offset="1" stop-color="{}"/></linearGradient>)",
                       name, colour.lighter(0.45).hex(), colour.hex(), colour.darker(0.3).hex());
}

void render(cairo_t* cairo, const std::string& viewBox, const std::string& elements, const Box& box,
            const Palette& palette, const Location& where) {
    std::string svg =
        fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="{}" stroke="{}" stroke-width="1.5" )"
                    R"(stroke-linejoin="round" stroke-linecap="round"><style>symbol {{overflow: visible}} )"
                    R"(.shine {{fill: #fff; stroke: none; opacity: .5}} )"
                    R"(.shade {{fill: #123; stroke: none; opacity: .22}}</style>)",
                    viewBox, kInk.hex());
    // Only gradients that the elements refer to in the form (#name) are defined, which keeps the
    // document short.
    for (const auto& [name, colour] : palette.colours()) {
        if (elements.find("(#" + name + ")") != elements.npos) svg += gradient(name, colour);
    }
    svg += elements + "</svg>";

    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), g_object_unref);
    const RsvgRectangle viewport{box.x, box.y, box.width, box.height};
    // Both steps report through the same error, and a failed load leaves an empty handle that
    // skips the rendering.
    if (handle && rsvg_handle_render_document(handle.get(), cairo, &viewport, &error)) return;
    const std::unique_ptr<GError, decltype(&g_error_free)> owner(error, g_error_free);
    throw Error(where, error ? error->message : "cannot be drawn");
}

}  // namespace

Icons::Icons(const std::string& folder) {
    for (const auto& path : listFiles(folder, ".svg")) readSymbols(path);
}

void Icons::readSymbols(const std::string& path) {
    constexpr std::string_view kOpen = "<symbol id=\"", kClose = "</symbol>";
    const std::string text = readFile(path);
    Location where{path, 1};
    // Newlines are counted only from the previous symbol to this one, so the line number adds up
    // without rescanning the text. The next search starts one character further on and cannot find
    // this symbol again.
    for (size_t counted = 0, start = 0; (start = text.find(kOpen, start)) != text.npos; counted = start++) {
        where.line += std::count(&text[counted], &text[start], '\n');
        const size_t end = text.find(kClose, start);
        if (end == text.npos) throw Error(where, "this symbol is not closed");
        const Symbol symbol{where, text.substr(start, end + kClose.size() - start)};
        // The first symbol with an id stays in the map when another one follows, so the message
        // can name both places.
        const auto [first, isNew] = symbols_.emplace(valuesAfter(symbol.text, kOpen)[0], symbol);
        if (!isNew) throw Error(where, "'" + first->first + "' is also drawn at " + first->second.where.text());
    }
}

// Works through a list of names, starting with the one wanted and adding whatever each symbol
// refers to. Names already seen are skipped, so a shared symbol is included once and symbols that
// refer to each other do not loop forever.
std::string Icons::sourceOf(const std::string& name, const Line& user) const {
    std::string source;
    std::set<std::string> seen;
    for (std::vector<std::string> wanted{name}; !wanted.empty();) {
        const std::string next = wanted.back();
        wanted.pop_back();
        if (!seen.insert(next).second) continue;
        if (!symbols_.contains(next)) user.fail("there is no icon '" + next + "'");
        const std::string& text = symbols_.at(next).text;
        source += text;
        for (const auto& used : valuesAfter(text, "href=\"#")) wanted.push_back(used);
    }
    return source;
}

void Icons::draw(cairo_t* cairo, const std::string& name, const Box& box, const Colour& main, const Palette& palette,
                 const Line& user) const {
    // The prefix goes on before the main gradient is appended, so that gradient keeps its plain
    // id. References in the form url(#name) are not prefixed either and still lead to the
    // gradients.
    const std::string elements =
        withIconPrefix(sourceOf(name, user) + "<use href=\"#" + name + "\"/>") + gradient("main", main);
    const Symbol& symbol = symbols_.at(name);
    // Only the opening tag is searched, so a viewBox deeper in the symbol is not taken for its
    // own. Without one, a square of 64 is assumed.
    const auto viewBox = valuesAfter(symbol.text.substr(0, symbol.text.find('>')), "viewBox=\"");
    render(cairo, viewBox.empty() ? "0 0 64 64" : viewBox[0], elements, box, palette, symbol.where);
}

void drawSvg(cairo_t* cairo, const std::string& elements, const Box& box, const Palette& palette, const Line& user) {
    // The viewBox has the size of the box, so one unit in the elements is one design point.
    render(cairo, fmt::format("0 0 {} {}", box.width, box.height), elements, box, palette, user.where);
}

}  // namespace pack
