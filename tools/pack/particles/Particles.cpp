/*
 * Plans the particle output: a picture for each SVG texture, a property list for each burst and
 * one binary file for all effects together. Textures come first, because the library checks part
 * names against them. The sources are read and the effects are put together while planning, so
 * faults in them show up before any output is written by these jobs.
 */
#include "particles/Particles.h"

#include <fmt/core.h>
#include <librsvg/rsvg.h>

#include "core/Files.h"
#include "particles/EffectFile.h"
#include "particles/EffectLibrary.h"

namespace pack {
namespace {

Image drawSvg(const std::string& svg, const Location& where) {
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> document(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr), g_object_unref);
    // The position stays 0 and only the size is filled in, so the picture is drawn at its own size
    // from the top left corner.
    RsvgRectangle all{};
    if (!document || !rsvg_handle_get_intrinsic_size_in_pixels(document.get(), &all.width, &all.height))
        throw Error(where, "this is no SVG picture with a width and a height");

    Image image(static_cast<int>(all.width), static_cast<int>(all.height));
    if (!rsvg_handle_render_document(document.get(), Canvas(image), &all, nullptr))
        throw Error(where, "the picture cannot be drawn");
    return image;
}

std::string propertyList(const Line& burst) {
    std::string entries;
    // A texture is named in the source but listed by its path; all other values go in as they were
    // written.
    for (const auto& [key, value] : burst.attributes)
        entries +=
            fmt::format("<key>{}</key><string>{}</string>\n", key, key == "texture" ? texturePath(value) : value);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + entries +
           "</dict></plist>\n";
}

void planBurst(Plan& plan, const Line& burst) {
    burst.allow("texture additive count life direction speed gravity friction size growth spin from to");
    // The job holds its own copy of the burst, as the statement belongs to the caller's loop.
    plan.add(burst.where, burst.fingerprint(), [burst](Output& output) {
        output.addFile(burst.word(1), propertyList(burst));
        output.require(texturePath(burst.text("texture")), burst.where.line);
    });
}

}  // namespace

void planParticles(Plan& plan) {
    EffectLibrary library;
    for (const auto& source : listFiles(plan.path("particles/textures"), ".svg")) {
        const std::string name = fileStem(source), svg = readFile(source);
        library.addTexture(name);
        // Name and content together are all that the picture depends on.
        plan.add({source}, name + '\n' + svg,
                 [=](Output& output) { output.addPicture(texturePath(name), drawSvg(svg, {source})); });
    }

    for (const auto& source : listFiles(plan.path("particles"), ".fx")) {
        for (const Line& statement : readSource(source)) {
            if (statement.word(0) == "burst")
                planBurst(plan, statement);
            else
                library.add(statement);
        }
    }

    // This must wait until every source has been read, since an effect may use a part from a later
    // file.
    const std::string bytes = writeEffectFile(library.effects());
    plan.add({plan.path("particles")}, bytes, [=](Output& output) { output.addFile("particles/particle.bin", bytes); });
}

}  // namespace pack
