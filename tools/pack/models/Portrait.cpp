#include "models/Portrait.h"

#include "models/Interpreter.h"

namespace pack::models {
namespace {

/// A bust may lose the tip of a weapon or a wing for the sake of a larger face.
constexpr float kBustOverhang = 1.2f;

/// The view of the part's `pitch`: how far above the horizon the eye is, in degrees. Without one it is the map's.
Camera cameraFor(const Line& part) {
    Camera camera{.floor = Floor::None};
    if (part.has("pitch")) {
        camera.groundRise = std::sin(radians(part.number("pitch")));
        camera.heightRise = std::cos(radians(part.number("pitch")));
    }
    return camera;
}

/// The corners of the smallest box around the view of all that is higher than `lowest`.
std::pair<Vec3, Vec3> boundsOf(std::span<const Solid> solids, const Camera& camera, float lowest) {
    const Projection projection = camera.projection();
    Vec3 low{1e6f, 1e6f}, high{-1e6f, -1e6f};
    for (const Mesh::Vertex& vertex : Mesh(solids).vertices) {
        if (vertex.position.z < lowest) continue;
        const Vec3 p = projection.project(vertex.position);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low, high};
}

}  // namespace

Image renderPortrait(const Library& library, const std::string& name, int level, int width, int height, bool bust) {
    const Line* part = library.part(name);
    if (!part) throw Error({"content/models"}, "there is no part '" + name + "'");
    part->allow("pitch facing bust");
    std::vector<Solid> solids = solidsOf(Interpreter(library).sceneOf(*part, level));
    for (Solid& solid : solids) solid.transform = Transform::turned(part->number("facing", 0)) * solid.transform;

    Camera camera = cameraFor(*part);
    camera.outline = std::clamp(std::min(width, height) / 110.f, 1.f, 3.f);
    const auto [low, high] = boundsOf(solids, camera, bust ? part->number("bust", -1e6) : -1e6f);
    if (high.x < low.x) part->fail("there is nothing to portray");
    const float margin = 2 * camera.outline + 2;
    const float roomAcross = (width - margin) * (bust ? kBustOverhang : 1);
    camera.scale = std::min(roomAcross / (high.x - low.x), (height - margin) / (high.y - low.y));

    const Vec3 centre = mix(low, high, 0.5f) * camera.scale;
    const int left = std::lround(centre.x - width / 2.f), top = std::lround(centre.y - height / 2.f);
    return render(solids, camera, {left, top, left + width, top + height}).image(1);
}

}  // namespace pack::models
