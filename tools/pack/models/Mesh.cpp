/*
 * Turns each solid into a skin, a stack of closed rings with equally many vertices, and stitches
 * neighbouring rings into triangles. Every shape but the rock starts as a flat outline that is
 * extruded or as a profile that is revolved; both end in the same ring form, so one loop in the
 * constructor can triangulate them all. That constructor places the skin by the solid's transform,
 * appends its vertices and then its triangles, each tagged with the solid's index. Rocks then go
 * through a second pass that gives every facet its own corners and normals.
 */
#include "models/Mesh.h"

#include "models/Noise.h"

namespace pack::models {
namespace {

using Vertex = Mesh::Vertex;
/// A line of vertices. An outline lies in the x-y plane; a profile has the radius in x and the height in z.
using Curve = std::vector<Vertex>;
/// Closed rings of equally many vertices; each is joined to the next.
using Skin = std::vector<Curve>;

constexpr Vec3 kUp{0, 0, 1};

// Angles here are in whole turns, so 0.25 points along +y.
Vec3 around(float turns) { return {std::cos(2 * kPi * turns), std::sin(2 * kPi * turns), 0}; }
// A radius of 5 gives 25 sides; from 10 upwards the count stays at 40.
int sidesFor(float radius) { return std::clamp(int(10 + radius * 3), 12, 40); }

// The normals double as plain unit directions, which is how revolve() uses them.
Curve circle(float radius) {
    Curve outline;
    for (int i = 0, sides = sidesFor(radius); i < sides; ++i) {
        const Vec3 out = around(float(i) / sides);
        outline.push_back({out * radius, out});
    }
    return outline;
}

Curve roundedRectangle(float width, float depth, float radius) {
    // Without this limit the arcs of neighbouring corners would overlap: 10 by 4 with a radius of
    // 3 is drawn with 2.
    radius = std::min({radius, width / 2, depth / 2});
    const int steps = radius > 1.5f ? 5 : 1;
    Curve outline;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // The diagonal of the quarter; only its signs matter, to pick the corner. Straight sides
        // need no vertices of their own, as they arise between the last vertex of one quarter and
        // the first of the next.
        const Vec3 toCorner = around((quarter + 0.5f) / 4);
        const Vec3 centre{std::copysign(width / 2 - radius, toCorner.x), std::copysign(depth / 2 - radius, toCorner.y)};
        for (int step = 0; step <= steps; ++step) {
            const Vec3 out = around((quarter + float(step) / steps) / 4);
            outline.push_back({centre + out * radius, out});
        }
    }
    return outline;
}

/// Straight sides between `corners`, which may run either way round; each corner is cut off by `bevel`.
Curve polygon(const std::vector<Vec3>& corners, float bevel) {
    const size_t count = corners.size();
    float area = 0;
    // Twice the signed area: negative if the corners run clockwise, in which case the normals
    // below must be flipped to point outwards.
    for (size_t i = 0; i < count; ++i) area += cross(corners[i], corners[(i + 1) % count]).z;
    Curve outline;
    for (size_t i = 0; i < count; ++i) {
        const Vec3 from = corners[i], to = corners[(i + 1) % count], along = unit(to - from);
        // Each cut takes at most a third of the side, so the two cuts never meet: a side of 6 with
        // a bevel of 3 loses 2 at either end and keeps 2.
        const Vec3 out = cross(along, kUp) * (area < 0 ? -1 : 1), cut = along * std::min(bevel, length(to - from) / 3);
        outline.push_back({from + cut, out});
        outline.push_back({to - cut, out});
    }
    return outline;
}

/// The corners of a shape with `count` equal points, each of which goes through `radii`.
std::vector<Vec3> radial(float count, std::initializer_list<float> radii) {
    std::vector<Vec3> corners;
    const float total = count * radii.size();
    for (int i = 0; i < count; ++i) {
        // The number of corners so far serves as the running index. The half step turns a square
        // so that its sides lie along the axes, with the first corner at 45 degrees.
        for (float radius : radii) corners.push_back(around((corners.size() + 0.5f) / total) * radius);
    }
    return corners;
}

/// Raises an outline to `height`, with bevelled rims and flat ends. All of it must be in sight of its middle.
Skin extrude(const Curve& outline, float height, float bevel, float taper) {
    Vec3 middle;
    for (const Vertex& v : outline) middle = middle + v.position * (1.f / outline.size());
    // From the bottom: centre, rim, lower and upper end of the side, rim, centre. The first and
    // last ring have all their vertices in one point, which closes the ends with fans.
    Skin skin(6);
    for (const auto& [position, out] : outline) {
        // Taper scales about the origin and not about the middle, so the top centre below has to
        // be moved by the same factor.
        const auto at = [&](float z) { return position * mix(1.f, taper, z / height) + kUp * z; };
        // Leans the normal to stay square to a tapered side. With radius 10, height 20 and taper
        // 0.5 the side goes 5 inwards over 20 upwards, and the normal rises by 0.25 for each unit
        // outwards.
        const Vec3 side = unit(out + kUp * ((1 - taper) * dot(position, out) / height));
        skin[0].push_back({middle, kUp * -1});
        skin[1].push_back({at(0) - out * bevel, kUp * -1});
        skin[2].push_back({at(bevel), side});
        skin[3].push_back({at(height - bevel), side});
        // The inset shrinks with the top. A cone of radius 10 ends in a radius of 0.3, which a
        // full bevel of 1 would turn inside out.
        skin[4].push_back({at(height) - out * (bevel * std::min(taper, 1.f)), kUp});
        skin[5].push_back({middle * taper + kUp * height, kUp});
    }
    return skin;
}

// All rings take their directions from one circle, sized for the widest point, so they have
// equally many vertices even where the radius is zero.
Skin revolve(const Curve& profile) {
    float widest = 0;
    for (const Vertex& v : profile) widest = std::max(widest, v.position.x);
    const Curve directions = circle(widest);
    Skin skin;
    for (const auto& [position, normal] : profile) {
        Curve& ring = skin.emplace_back();
        for (const Vertex& d : directions) {
            ring.push_back({d.normal * position.x + kUp * position.z, d.normal * normal.x + kUp * normal.z});
        }
    }
    return skin;
}

/// A stretch of a circle in a profile; -90 degrees is its bottom and 90 its top.
Curve arc(Vec3 centre, float radius, float from, float to) {
    // The arc's share of a full circle's sides: half a circle of radius 12 gets 20 of 40. Even the
    // shortest arc gets two steps.
    const int steps = std::max(2, int((to - from) / 360 * sidesFor(radius)));
    Curve profile;
    for (int i = 0; i <= steps; ++i) {
        const Vec3 flat = around(mix(from, to, float(i) / steps) / 360), out{flat.x, 0, flat.y};
        profile.push_back({centre + out * radius, out});
    }
    return profile;
}

Curve joined(std::initializer_list<Curve> curves) {
    Curve whole;
    for (const Curve& curve : curves) whole.insert(whole.end(), curve.begin(), curve.end());
    return whole;
}

/// A smooth profile through pairs of radius and height, from the bottom up.
Curve smoothProfile(const std::vector<float>& sizes) {
    std::vector<Vec3> points;
    // A last number without a partner is dropped. At least one pair is needed, as the loop below
    // starts from the first point.
    for (size_t i = 0; i + 1 < sizes.size(); i += 2) points.push_back({sizes[i], 0, sizes[i + 1]});
    // Each pass cuts the corners by putting points at a quarter and three quarters of every
    // stretch, and keeps both ends. The number of points doubles each time, so 4 pairs become 32
    // points.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<Vec3> finer{points.front()};
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            for (float share : {0.25f, 0.75f}) finer.push_back(mix(points[i], points[i + 1], share));
        }
        finer.push_back(points.back());
        points = finer;
    }
    Curve profile;
    for (size_t i = 0; i < points.size(); ++i) {
        // The direction from the previous point to the next, or from the point itself at an end.
        // Turned a quarter it points away from the axis, provided the profile runs upwards.
        const Vec3 along = unit(points[std::min(i + 1, points.size() - 1)] - points[i ? i - 1 : 0]);
        profile.push_back({points[i], {along.z, 0, -along.x}});
    }
    return profile;
}

Skin placed(Skin skin, const Transform& transform) {
    // Positions and normals transform differently once a solid is stretched, and the result has to
    // be brought back to unit length.
    const Transform normals = transform.forNormals();
    for (Curve& ring : skin) {
        for (Vertex& v : ring) v = {transform.point(v.position), unit(normals.direction(v.normal))};
    }
    return skin;
}

/// Draws a gable (across, up) out along x.
Skin alongX(const Curve& gable, float length, float bevel) {
    // The outline's x becomes y, its y becomes z, and the extrusion runs along x, moved back by
    // half so that the solid is centred.
    return placed(extrude(gable, length, bevel, 1), {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {-length / 2, 0, 0}});
}

Curve halfEllipse(float width, float height) {
    Curve outline;
    // Only the directions of this arc are used; its radius merely sets the number of steps. The
    // flat base is the join from the last vertex back to the first.
    for (const Vertex& v : arc({}, 12, 0, 180)) {
        const Vec3 d = v.normal;
        outline.push_back({{d.x * width / 2, d.z * height}, unit({d.x * height, d.z * width / 2})});
    }
    return outline;
}

Skin rod(float radius, Vec3 from, Vec3 to) {
    // A nearly upright rod needs another helper axis, since its cross product with the vertical
    // would shrink to nothing.
    const Vec3 along = unit(to - from), side = unit(cross(along, std::abs(along.z) < 0.9f ? kUp : Vec3{1, 0, 0}));
    // The round ends reach beyond both points: with 10 between them and a radius of 1 the rod is
    // 12 long. The join between the two arcs forms the straight wall.
    const Curve profile = joined({arc({}, radius, -90, 0), arc(kUp * length(to - from), radius, 0, 90)});
    return placed(revolve(profile), {side, cross(along, side), along, from});
}

Skin tube(float outer, float inner, float height, float bevel) {
    // The profile goes up the outside, over the top, down the inside and back underneath.
    // Revolving does not join the last ring to the first, so the short final arc returns to the
    // start to close the bottom.
    return revolve(
        joined({arc({outer - bevel, 0, bevel}, bevel, -90, 0), arc({outer - bevel, 0, height - bevel}, bevel, 0, 90),
                arc({inner + bevel, 0, height - bevel}, bevel, 90, 180),
                arc({inner + bevel, 0, bevel}, bevel, 180, 270), arc({outer - bevel, 0, bevel}, bevel, -90, -89)}));
}

/// A lump whose normals are left at zero, which asks for flat facets.
Skin rock(float radius, int seed) {
    constexpr int kSides = 7;
    const struct { float width, height; } rings[] = {{0, -0.7f}, {0.8f, -0.5f}, {1, 0.05f}, {0.72f, 0.62f}, {0, 0.8f}};
    Skin skin;
    for (const auto& [width, height] : rings) {
        const int level = skin.size();
        Curve& ring = skin.emplace_back();
        for (int i = 0; i < kSides; ++i) {
            // The jitter is at most half a side, so neighbouring vertices never swap places. The
            // last term turns the whole rock by its seed.
            const float turns = (i + 0.3f * level + 0.5f * chance(seed, level, i)) / kSides + chance(seed);
            // The unevenness scales with the width, so the rings of width zero remain single
            // points and the rock stays closed.
            const float rise = height + 0.25f * width * (chance(seed, level, i + 20) - 0.5f);
            ring.push_back(
                {(around(turns) * (width * (0.85f + 0.3f * chance(seed, level, i + 10))) + kUp * rise) * radius});
        }
    }
    return skin;
}

std::vector<Vec3> pairsAfterFirst(const std::vector<float>& sizes) {
    std::vector<Vec3> corners;
    // The first size is the slab's height and not part of a corner.
    for (size_t i = 1; i + 1 < sizes.size(); i += 2) corners.push_back({sizes[i], sizes[i + 1]});
    return corners;
}

Skin skinOf(const Solid& solid) {
    const std::vector<float>& s = solid.sizes;
    const float taper = solid.finish.taper;
    // Two opposite bevels take at most four fifths of the thinnest measure, so a thickness of 5
    // keeps at least 1 between them.
    const auto bevelFor = [&](float thinnest) { return std::min(solid.finish.bevel, thinnest * 0.4f); };
    const auto raise = [&](const std::vector<Vec3>& corners, float height, float width) {
        const float bevel = bevelFor(std::min(height, width));
        return extrude(polygon(corners, bevel), height, bevel, taper);
    };
    switch (solid.shape) {
        case Shape::Box: {
            const float bevel = bevelFor(std::min({s[0], s[1], s[2]}));
            // The corner radius may not be less than the bevel, by which the rims are drawn in.
            return extrude(roundedRectangle(s[0], s[1], std::max(bevel, solid.finish.corner)), s[2], bevel, taper);
        }
        case Shape::Cylinder: return extrude(circle(s[0]), s[1], bevelFor(std::min(s[0], s[1])), taper);
        // The tip keeps 3 percent of the radius, and the finish's own taper is not used.
        case Shape::Cone: return extrude(circle(s[0]), s[1], bevelFor(std::min(s[0], s[1]) / 2), 0.03f);
        case Shape::Tube: return tube(s[0], s[1], s[2], bevelFor(std::min(s[0] - s[1], s[2])));
        case Shape::Ball: return revolve(arc({}, s[0], -90, 90));
        // The rim occurs twice, facing down and then facing outwards, which keeps the edge at the
        // base sharp.
        case Shape::Dome: return revolve(joined({{{{}, kUp * -1}, {{s[0], 0, 0}, kUp * -1}}, arc({}, s[0], 0, 90)}));
        case Shape::Torus: return revolve(arc({s[0], 0, 0}, s[1], -180, 180));
        case Shape::Prism: return raise(radial(s[0], {s[1]}), s[2], s[1]);
        case Shape::Star: return raise(radial(s[0], {s[1], s[2]}), s[3], s[2] / 2);
        // Each radius comes twice in a row to give flat tips and flat gaps, so 8 teeth have 32
        // corners.
        case Shape::Gear: return raise(radial(s[0], {s[1], s[1], s[1] * 0.76f, s[1] * 0.76f}), s[2], s[1] / 6);
        case Shape::Slab: return raise(pairsAfterFirst(s), s[0], s[0]);
        case Shape::Roof: {
            const float bevel = bevelFor(s[2] / 2);
            return alongX(polygon({{-s[1] / 2, 0}, {s[1] / 2, 0}, {0, s[2]}}, bevel), s[0], bevelFor(s[0] / 2));
        }
        case Shape::Arch: return alongX(halfEllipse(s[1], s[2]), s[0], bevelFor(s[0]));
        case Shape::Lathe: return revolve(smoothProfile(s));
        case Shape::Rod: return rod(s[0], {s[1], s[2], s[3]}, {s[4], s[5], s[6]});
        case Shape::Rock: return rock(s[0], int(s[1]));
    }
    return {};
}

/// Gives a triangle corners of its own, whose normals point away from `inside`.
void flatten(Mesh& mesh, Mesh::Triangle& triangle, Vec3 inside) {
    const auto at = [&](int corner) { return mesh.vertices[triangle.corners[corner]].position; };
    Vec3 normal = unit(cross(at(1) - at(0), at(2) - at(0)));
    // The winding of the triangles is not relied on; the side facing away from `inside` is chosen
    // here.
    if (dot(normal, at(0) - inside) < 0) normal = normal * -1;
    for (int& corner : triangle.corners) {
        const Vec3 position = mesh.vertices[corner].position;
        corner = mesh.vertices.size();
        // A share of the outward direction rounds the shading of a facet slightly. The shared
        // vertices stay in the list, though this triangle no longer refers to them.
        mesh.vertices.push_back({position, unit(normal + unit(position - inside) * 0.35f)});
    }
}

}  // namespace

Mesh::Mesh(std::span<const Solid> solids) {
    for (int index = 0; index < int(solids.size()); ++index) {
        const Solid& solid = solids[index];
        const Skin skin = placed(skinOf(solid), solid.transform);
        const int first = vertices.size(), sides = skin.front().size(), firstTriangle = triangles.size();
        for (const Curve& ring : skin) vertices.insert(vertices.end(), ring.begin(), ring.end());
        // Stops before the last ring, which has no successor: 6 rings of 12 give 5 rows and 120
        // triangles.
        for (int row = first; row + sides < int(vertices.size()); row += sides) {
            for (int i = 0; i < sides; ++i) {
                const int a = row + i, b = row + (i + 1) % sides;
                triangles.push_back({{a, b, b + sides}, index});
                triangles.push_back({{a, b + sides, a + sides}, index});
            }
        }
        if (solid.shape != Shape::Rock) continue;
        // The span stays valid during the loop because flatten() adds vertices but no triangles.
        for (Triangle& t : std::span(triangles).subspan(firstTriangle)) flatten(*this, t, solid.transform.origin);
    }
}

}  // namespace pack::models
