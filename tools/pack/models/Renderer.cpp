/*
 * Draws solids by looking up depth maps instead of following rays. The shader builds one mesh and
 * two maps from it, one seen by the eye at twice the picture's resolution and one seen from the
 * sun. Each sample finds its triangle in the eye's map, goes back to a position in the model, and
 * is lit using the sun's map for shadows and the eye's map for crevices and outlines. After
 * construction the shader only reads its state, so pixels do not depend on the order in which they
 * are drawn.
 */
#include "models/Renderer.h"

#include "models/Noise.h"
#include "models/Patterns.h"

namespace pack::models {
namespace {

// A pixel is the mean of its samples. Each of them probes shadow and crevices in a few directions of its own, so the
// pixel as a whole sees a fine, even pattern and there is no grain.
constexpr int kSide = 2, kSamples = kSide * kSide;
constexpr int kProbes = 4;

const Vec3 kSun = unit({-0.3f, 0.62f, 1.05f});
constexpr Vec3 kSunlight{0.56f, 0.51f, 0.40f}, kSkylight{0.64f, 0.67f, 0.75f}, kBounce{0.50f, 0.47f, 0.52f};
/// A weak light from the front keeps faces and walls bright.
const Vec3 kFill = unit({0.55f, 0.8f, -0.15f});
constexpr Vec3 kFillLight{0.2f, 0.19f, 0.17f};
constexpr Vec3 kShadowColour{0.04f, 0.07f, 0.14f};
// The scale is the number of shadow map pixels to a model unit.
constexpr float kShadowOpacity = 0.34f, kShadowMapScale = 2;
constexpr float kPenumbra = 1.3f, kFloorPenumbra = 2.8f, kCreviceReach = 7, kOutlineStep = 3.5f;

/// Points spread evenly over the unit disc, as the seeds of a sunflower are.
const auto kDisc = [] {
    std::array<Vec3, kSamples * kProbes> points;
    for (size_t i = 0; i < points.size(); ++i) {
        // The square root gives equal areas equally many points; without it they would crowd in
        // the middle. The angle between successive points is the golden angle in radians.
        points[i] = Vec3{std::cos(2.39996f * i), std::sin(2.39996f * i)} * std::sqrt((i + 0.5f) / points.size());
    }
    return points;
}();

// Slides a point along the sun's ray down to height zero: from a height of 10.5 it moves 3 in x
// and -6.2 in y.
Vec3 shadowOf(Vec3 p) { return p - kSun * (p.z / kSun.z); }

// Rounds down and not towards zero, so that points left of or above the origin land in the right
// pixel.
void include(Window& window, Vec3 projected) { window.include(cellOf(projected.x), cellOf(projected.y)); }

DepthMap sunView(const Mesh& mesh, std::span<const Solid> solids) {
    const Projection projection = Projection::from(kSun, kShadowMapScale);
    Window window;
    for (const Mesh::Vertex& v : mesh.vertices) include(window, projection.project(v.position));
    DepthMap map(projection, window);
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
        // Fully glowing solids cast no shadow.
        if (solids[mesh.triangles[i].solid].finish.paint.glow < 1) map.add(mesh, i);
    }
    return map;
}

class Shader {
public:
    // The eye's window is wider than the picture by the reach of the crevice probes, so pixels at
    // the border are also darkened by what stands just outside.
    Shader(std::span<const Solid> solids, const Camera& camera, Window window)
        : solids_(solids),
          camera_(camera),
          mesh_(solids),
          crevicePixels_(kCreviceReach * camera.scale * kSide),
          eye_(camera.projection(kSide),
               Window{window.left * kSide, window.top * kSide, window.right * kSide, window.bottom * kSide}.grown(
                   int(crevicePixels_) + 2)),
          sun_(sunView(mesh_, solids)),
          toModel_(eye_.projection().inverse()),
          halfway_(unit(kSun + eye_.projection().toward)) {
        if (camera.floor != Floor::None) eye_.addGround();
        // The solids are left out of the eye's view but are already in the sun's, so their shadows
        // still fall on the ground.
        if (camera.floor == Floor::ShadowOnly) return;
        for (size_t i = 0; i < mesh_.triangles.size(); ++i) eye_.add(mesh_, i);
    }

    // Adding up premultiplied samples keeps clear ones from tinting the edge; they merely lower
    // the opacity.
    Pixel pixel(int x, int y) const {
        Pixel sum;
        for (int i = 0; i < kSamples; ++i) {
            const Pixel sample = shade({x * kSide + i % kSide, y * kSide + i / kSide, i});
            sum = {sum.colour + sample.colour, sum.alpha + sample.alpha};
        }
        return sum * (1.f / kSamples);
    }

private:
    struct Spot {
        int x, y, turn;
        // Takes every fourth point of the disc, so each sample probes both near and far: turn 1
        // uses points 1, 5, 9 and 13. The four samples of a pixel together use all 16.
        Vec3 probe(int i) const { return kDisc[i * kSamples + turn]; }
    };

    Pixel shade(Spot spot) const {
        const DepthMap::Sample sample = eye_.at(spot.x, spot.y);
        const Vec3 position = toModel_.point({spot.x + 0.5f, spot.y + 0.5f, sample.nearness});
        const Pixel line = outline(spot, sample);
        if (sample.triangle != DepthMap::kNothing) return line.over({surface(spot, sample, position), 1});
        // With no solid and no floor, only a neighbour's outline can colour this sample.
        if (camera_.floor == Floor::None) return line;
        const Vec3 up{0, 0, 1};
        // The floor is drawn as a dark film whose opacity is the shadow: full shade and a crevice
        // of 0.2 give 0.34 + 0.09 = 0.43.
        const float dark = kShadowOpacity * (1 - sunshine(spot, position, kFloorPenumbra)) +
                           0.45f * crevice(spot, sample.nearness, up);
        return line.over(Pixel{kShadowColour, 1} * saturate(dark));
    }

    Vec3 surface(Spot spot, DepthMap::Sample sample, Vec3 position) const {
        const Finish& finish = solids_[solidOf(sample)].finish;
        const Vec3 normal = eye_.normalAt(mesh_, spot.x, spot.y), colour = surfaceColour(finish, position, normal);
        const float facing = dot(normal, kSun), headOn = saturate(dot(normal, eye_.projection().toward));
        // Surfaces turned further from the sun get next to nothing from it, so the probes are
        // skipped. Moving the position off the surface keeps it from shading itself.
        const float sun = facing > -0.1f ? sunshine(spot, position + normal * kPenumbra, kPenumbra) : 0;
        const float open = 1 - 0.85f * crevice(spot, sample.nearness, normal);

        const Vec3 ambient =
            mix(kBounce, kSkylight, saturate(0.55f + 0.45f * normal.z)) + kFillLight * saturate(dot(normal, kFill));
        // Crevices dim only the ambient light, and shadow only the sunlight, of which 12 percent
        // is left in full shade.
        const Vec3 light = ambient * open + kSunlight * (saturate(facing * 0.95f + 0.1f) * mix(0.12f, 1.f, sun));
        // Shade deepens a colour and does not just grey it.
        const Vec3 deepened = mix(colour, colour * colour, 0.6f * saturate(0.9f - light.y));
        // Patterned surfaces keep a quarter of their paint's gloss.
        const float gloss = finish.paint.gloss * (finish.pattern == Pattern::Plain ? 1 : 0.25f);
        const float aligned = saturate(dot(normal, halfway_));
        // A small bright highlight on a wide faint one; both vanish in shadow.
        const float glint = gloss * sun * (0.5f * ramp(0.955f, 0.995f, aligned) + 0.1f * ramp(0.7f, 1, aligned));
        // Brightens surfaces seen at a glancing angle, but not those that face well downwards.
        const float rim = 0.14f * ramp(0.5f, 0.05f, headOn) * saturate(normal.z + 0.5f) * open;
        const Vec3 lit = deepened * light + Vec3{1, 0.98f, 0.9f} * (glint + rim);
        const Vec3 glowing = mix(colour, Vec3{1, 1, 0.92f}, 0.4f * ramp(0.7f, 1, headOn));
        // At a glow of 1 nothing of the lighting remains, shadows included.
        const Vec3 result = mix(lit, glowing, finish.paint.glow);
        return {saturate(result.x), saturate(result.y), saturate(result.z)};
    }

    /// The share of the sun that a point sees.
    float sunshine(Spot spot, Vec3 position, float softness) const {
        const Vec3 centre = sun_.projection().project(position);
        int lit = 0;
        for (int i = 0; i < kProbes; ++i) {
            // The softness is in model units and has to be scaled to pixels of the sun's map.
            const Vec3 p = centre + spot.probe(i) * (softness * kShadowMapScale);
            // A probe counts as lit unless something is at least half a unit nearer to the sun.
            // That slack stops a surface from shadowing itself through rounding.
            lit += sun_.at(cellOf(p.x), cellOf(p.y)).nearness < centre.z + 0.5f;
        }
        return float(lit) / kProbes;
    }

    /// How much of the sky is hidden by what stands close by.
    float crevice(Spot spot, float nearness, Vec3 normal) const {
        float hidden = 0;
        for (int i = 0; i < kProbes; ++i) {
            const Vec3 step = spot.probe(i) * crevicePixels_;
            // Short probes may round to no step at all, in which case the sample meets itself; the
            // 0.01 added to the distance below then prevents a division by zero.
            const int dx = int(step.x), dy = int(step.y);
            const DepthMap::Sample other = eye_.at(spot.x + dx, spot.y + dy);
            if (other.nearness == DepthMap::kFar || glows(other)) continue;
            // Turns the step on the screen and the difference in depth back into a model
            // direction, so that distance and angle are true ones.
            const Vec3 toOther = toModel_.direction({float(dx), float(dy), other.nearness - nearness});
            const float distance = length(toOther) + 0.01f;
            // Taking off 0.12 ignores neighbours almost level with the surface. The second factor
            // is full up to a distance of 5.6 and reaches zero at 19.6.
            hidden +=
                saturate(dot(toOther, normal) / distance - 0.12f) * saturate(1.4f - distance / (2 * kCreviceReach));
        }
        return hidden / kProbes;
    }

    /// The line round whatever stands clearly in front of this sample, in a dark shade of that thing's colour.
    Pixel outline(Spot spot, DepthMap::Sample sample) const {
        // Diagonal steps are shortened by about the square root of a half, so the line is equally
        // wide all round. An outline of 1 gives steps of 2 and 1 samples.
        const int straight = int(camera_.outline * kSide + 0.5f), slant = int(camera_.outline * kSide * 0.71f + 0.5f);
        const int own = solidOf(sample);
        const std::array<int, 2> steps[] = {{straight, 0},  {-straight, 0},  {0, straight},   {0, -straight},
                                            {slant, slant}, {-slant, slant}, {slant, -slant}, {-slant, -slant}};
        for (const auto [dx, dy] : steps) {
            const DepthMap::Sample other = eye_.at(spot.x + dx, spot.y + dy);
            if (other.triangle == DepthMap::kNothing) continue;
            // Against empty background any neighbour draws a line; between solids the other must
            // stand at least kOutlineStep nearer, so touching parts do not outline each other.
            if (own != DepthMap::kNothing && other.nearness < sample.nearness + kOutlineStep) continue;
            if (solidOf(other) == own || glows(other)) continue;
            const Vec3 ink = solids_[solidOf(other)].finish.paint.colour * 0.2f + Vec3{0.05f, 0.04f, 0.07f};
            // The first neighbour that qualifies decides the ink. Lines inside the figure are
            // fainter than those round its silhouette.
            return Pixel{ink, 1} * (own == DepthMap::kNothing ? 0.85f : 0.55f);
        }
        return {};
    }

    int solidOf(DepthMap::Sample s) const {
        return s.triangle == DepthMap::kNothing ? DepthMap::kNothing : mesh_.triangles[s.triangle].solid;
    }
    bool glows(DepthMap::Sample s) const {
        return s.triangle != DepthMap::kNothing && solids_[solidOf(s)].finish.paint.glow >= 1;
    }

    std::span<const Solid> solids_;
    Camera camera_;
    // The order from here on matters: members are initialised as declared, and the maps need the
    // mesh and crevicePixels_, while toModel_ and halfway_ need eye_.
    Mesh mesh_;
    float crevicePixels_;
    DepthMap eye_, sun_;
    Transform toModel_;
    Vec3 halfway_;
};

}  // namespace

// Solids count unless only shadows are drawn, and shadows count unless there is no floor, so the
// window fits what render() shows for the same camera.
Window reachOf(std::span<const Solid> solids, const Camera& camera) {
    const Projection projection = camera.projection();
    Window window;
    for (const Mesh::Vertex& v : Mesh(solids).vertices) {
        if (camera.floor != Floor::ShadowOnly) include(window, projection.project(v.position));
        if (camera.floor != Floor::None) include(window, projection.project(shadowOf(v.position)));
    }
    // Leaves room for crevice shading and outlines beyond the vertices: 11 pixels at a scale of 2.
    return window.grown(int(kCreviceReach * 0.7f * camera.scale) + 2);
}

Raster render(std::span<const Solid> solids, const Camera& camera, Window window) {
    // Both maps are built here, once for the whole picture; the loop below only looks things up.
    const Shader shader(solids, camera, window);
    Raster raster(window);
    forEachPixel(window, [&](int x, int y) { raster.at(x, y) = shader.pixel(x, y); });
    return raster;
}

}  // namespace pack::models
