/*
 * Paints a theme's ground pixel by pixel from layered noise and writes it out as map halves and
 * building plates. A Theme reads its colours and switches once. Each map pixel then becomes a
 * Place in tiles, is measured against the shore by offshore, and is coloured as land, bank or
 * water. Props are tested with the same measure, so they keep to the painted coast, and they are
 * drawn only when the whole ground is finished. Noise and chance are given a position or the
 * number of a try, so no state runs from one pixel to the next.
 */
#include "models/Ground.h"

#include <fmt/format.h>

#include "models/Interpreter.h"
#include "models/Noise.h"
#include "models/Studio.h"

namespace pack::models {
namespace {

constexpr Window kMap{0, 0, 2560, 2048};
constexpr int kSmallScreenSplit = 2048, kSmallScreenShrink = 4;
constexpr float kHalfTileWidth = 28, kHalfTileHeight = 21;
/// The middle of the tile field, in pixels from the upper left. Distances from it are in tiles.
constexpr float kCentreX = 1283, kCentreY = 60 + 46 * kHalfTileHeight;
// Both are compared with Place::reach, so the building land is 36 tiles across and the whole field
// 46. kCentreY uses the same 46 to put the field's upper corner 60 pixels below the top edge.
constexpr float kBuildableReach = 18, kFieldReach = 23;
// In pixels. Going this far straight down the picture adds 30 / 42, about 0.71 tiles, to both m
// and n.
constexpr int kBankHeight = 30;

/// A place on the ground, in tiles from the middle along the two axes.
struct Place {
    float m, n;

    // Takes pixels from the middle. For example, 28 to the right and 21 down give across 0.5 and
    // down 0.5, so m is 1 and n is 0: one tile along the first axis.
    static Place at(float x, float y) {
        const float across = x / (2 * kHalfTileWidth), down = y / (2 * kHalfTileHeight);
        return {down + across, down - across};
    }
    static Place onMap(float x, float y) { return at(x - kCentreX, y - kCentreY); }
    // Places of equal reach form a square in tiles, which is a diamond in the picture.
    float reach() const { return std::max(std::abs(m), std::abs(n)); }
};

Vec3 colourOf(const Line& line, const std::string& key, const Library& library) {
    const Paint* paint = library.paint(line.text(key));
    // The next line uses the pointer, so this relies on fail not returning.
    if (!paint) line.fail("'" + line.text(key) + "' is no colour");
    return paint->colour;
}

class Theme {
public:
    Theme(const Line& line, const Library& library)
        : field_(colourOf(line, "field", library)),
          verge_(colourOf(line, "verge", library)),
          wild_(colourOf(line, "wild", library)),
          soil_(colourOf(line, "soil", library)),
          bank_(colourOf(line, "bank", library)),
          foam_(colourOf(line, "foam", library)),
          shallow_(colourOf(line, "shallow", library)),
          deep_(colourOf(line, "deep", library)),
          island_(line.number("island", 0) != 0),
          blades_(line.number("blades", 0)) {}

    /// How many tiles out in the water a place is; less than 0 on land. The shore runs along the two lower edges.
    float offshore(Place p) const {
        const float reach = island_ ? p.reach() : std::max(p.m, p.n);
        // Well inside the edge the noise is skipped and a plainly negative value is enough: a
        // reach of 20 gives -5.
        if (reach < kFieldReach - 2) return reach - kFieldReach - 2;
        return reach - kFieldReach - 0.2f - 3.2f * noise(p.m / 4.5f, p.n / 4.5f, 7) - 0.7f * noise(p.m, p.n, 8);
    }

    Vec3 colourAt(int x, int y) const {
        const Place p = Place::onMap(x, y);
        const float out = offshore(p);
        if (out < 0) return land(x, y, p) * (1 + 0.14f * ramp(-0.2f, -0.05f, out));
        // Looks straight up the column for the nearest land. The first hit tells how far down the
        // bank this pixel lies, which bank needs for its shading. Places two or more tiles out
        // skip the search.
        for (int drop = 1; drop <= kBankHeight && out < 2; ++drop) {
            if (offshore(Place::onMap(x, y - drop)) < 0) return bank(x, y, drop);
        }
        // The bank hides the first 30 pixels below the shore, so the distance is also taken from
        // that much higher up. Without it the surf would start too far out at the foot of the
        // bank.
        return water(x, y, std::min(out, offshore(Place::onMap(x, y - kBankHeight))));
    }

    /// Trodden earth with a frayed edge.
    Pixel plateAt(float x, float y, int tiles) const {
        const Place p = Place::at(x, y);
        constexpr float kCorner = 0.4f;
        // Measures from a square drawn in by kCorner, which rounds the corners. Before noise, a
        // plate of 2 tiles has inside = 0 at m = 1, n = 0, but 0.4 - 0.57 = -0.17 at m = n = 1.
        const auto beyond = [&](float v) { return std::max(0.f, std::abs(v) - tiles / 2.f + kCorner); };
        const float inside =
            kCorner - std::hypot(beyond(p.m), beyond(p.n)) - 0.16f * roughNoise(x / 6, y / 4.5f, tiles);
        const Vec3 earth = soil_ * (0.92f + 0.1f * roughNoise(x / 14, y / 10) + 0.06f * noise(x / 1.6f, y / 1.3f));
        return Pixel{mix(verge_ * 0.8f, earth, ramp(0.02f, 0.11f, inside)), 1} * ramp(-0.02f, 0.04f, inside);
    }

private:
    Vec3 land(int x, int y, Place p) const {
        const float broad = roughNoise(x / 190.f, y / 140.f, 1), fine = roughNoise(x / 17.f, y / 12.f, 3);
        const float reach = p.reach(), frayed = reach + 0.22f * (fine - 0.5f);
        // The sum can be negative, and then an odd one leaves -1, so the test is against 0 and not
        // 1.
        const bool darkTile = (cellOf(p.m) + cellOf(p.n)) % 2 != 0;
        Vec3 colour = mix(field_ * (darkTile ? 0.975f : 1.01f), verge_, 0.45f * ramp(0.4f, 0.9f, broad));
        // From here outwards the chequered tiles are painted over. The frayed distance keeps this
        // border from being a ruled line.
        if (frayed > kBuildableReach) {
            colour = mix(verge_, wild_, ramp(-3, 2.5f, reach - kFieldReach + 5 * (broad - 0.5f)));
            const float bare = roughNoise(x / 85.f, y / 55.f, 5) + 0.16f * fine;
            colour = mix(colour, soil_, 0.55f * ramp(0.8f, 0.9f, bare));
            // A worn track runs round the building land.
            const float offTrack = std::abs(reach - kBuildableReach - 0.45f) + 0.45f * (fine - 0.5f);
            // This ramp runs downwards because its first bound is the larger. With fine at 0.5 the
            // track is at full strength for a reach of 18.19 to 18.71 and gone beyond 18.05 and
            // 18.85.
            colour = mix(colour, soil_, 0.8f * ramp(0.4f, 0.26f, offTrack));
        }
        const float blade = noise((x + 0.3f * y) / 2.1f, y / 5.f, 9) - 0.5f;
        return colour * (0.95f + 0.07f * fine + 0.03f * chance(x, y) + blades_ * 0.1f * blade);
    }

    Vec3 bank(int x, int y, int drop) const {
        // The noise varies with x alone, so each column has one length of turf hanging over the
        // edge, and the fringe reads as strands.
        if (drop < 2 + 6 * noise(x / 5.f, 0, 11)) return wild_ * 0.72f;
        // Neighbouring pixels that fall in the same cell share one brightness, which makes flat
        // rock faces. The inner noise bends the borders between them.
        const float facet = chance(cellOf(x / 15.f + 1.2f * noise(x / 30.f, y / 9.f, 12)), 13);
        const float strata = noise(x / 50.f, drop / 3.5f, 14);
        return bank_ * ((0.78f + 0.26f * facet + 0.14f * strata) * mix(1.05f, 0.72f, float(drop) / kBankHeight));
    }

    Vec3 water(int x, int y, float out) const {
        const float swell = roughNoise(x / 70.f, y / 30.f, 15), ripple = roughNoise(x / 46.f, y / 17.f, 17);
        const Vec3 colour = mix(shallow_, deep_, ramp(0, 6, out + 2.5f * (swell - 0.5f)));
        // Crests are thin lines where the ripple passes through 0.5, and they show only where the
        // swell is high.
        const float crest = 0.3f * ramp(0.035f, 0, std::abs(ripple - 0.5f)) * ramp(0.35f, 0.7f, swell);
        const float surf = ramp(0.26f, 0.16f, out - 0.25f * (ripple - 0.5f)) +
                           0.5f * ramp(0.09f, 0.02f, std::abs(out - 0.3f - 0.7f * swell));
        // Crest and surf can add up to 0.3 + 0.85 * 1.5 = 1.575. Without the limit the mix would
        // overshoot the foam colour.
        return mix(colour, foam_, saturate(crest + 0.85f * surf));
    }

    Vec3 field_, verge_, wild_, soil_, bank_, foam_, shallow_, deep_;
    bool island_;
    float blades_;
};

/// Whether the zone that a `scatter` statement names holds the place.
bool inZone(const Line& scatter, const Theme& theme, Place p) {
    const std::string& zone = scatter.word(3);
    const float out = theme.offshore(p), reach = p.reach();
    if (zone == "field") return reach < kBuildableReach - 0.5f;
    if (zone == "verge") return reach > kBuildableReach + 1.2f && out < -0.5f;
    if (zone == "shore") return reach > kFieldReach + 0.4f && out < -0.4f && out > -2.5f;
    // On a theme that is no island this is met behind the upper edges: m = -26, n = 0 has a reach
    // of 26 but lies at -25 from the shore.
    if (zone == "wild") return reach > kFieldReach + 0.2f + 2.5f * noise(p.m / 3, p.n / 3, 19) && out < -3;
    if (zone == "water") return out > 1.8f;
    scatter.fail("the zones are field, verge, shore, wild and water");
}

/// `scatter PART COUNT ZONE`: strews variants of a part, which it tells apart by `lv`, and draws them from the back.
void scatterProps(const Line& statement, const Library& library, const Theme& theme, Raster& map) {
    constexpr int kVariants = 5, kTriesEach = 200, kOverhang = 80;
    struct Prop {
        int x, y;
        size_t picture;
    };
    std::vector<Prop> props;
    std::vector<Raster> pictures;
    for (const Line& scatter : statement.children) {
        const Line* part = library.part(scatter.word(1));
        if (scatter.word(0) != "scatter" || !part) scatter.fail("expected 'scatter' and a part");
        // Each statement adds kVariants pictures in a row, and first is the index of its own first
        // one. It also feeds chance, so statements get different sequences of places.
        const int first = pictures.size(), count = scatter.number(2);
        const int gap = scatter.number("gap", 0);
        for (int lv = 1; lv <= kVariants; ++lv)
            pictures.push_back(Studio(1).flatten(Interpreter(library).sceneOf(*part, lv)));
        // The limit on tries ends the loop when the zone is too small or too crowded. Fewer props
        // than asked for are then placed, without an error.
        for (int placed = 0, tries = 0; placed < count && tries < count * kTriesEach; ++tries) {
            // Places reach below the map's lower edge so that tall props standing just outside it
            // can still show their tops.
            const int x = chance(first, tries, 1) * kMap.right, y = chance(first, tries, 2) * (kMap.bottom + kOverhang);
            // Compares with the props of earlier statements too, but by this statement's gap. A
            // gap of 0 lets props overlap, since no distance is below 0.
            const auto crowds = [&](const Prop& other) { return std::abs(other.x - x) + std::abs(other.y - y) < gap; };
            if (!inZone(scatter, theme, Place::onMap(x, y)) || std::ranges::any_of(props, crowds)) continue;
            props.push_back({x, y, size_t(first + placed++ % kVariants)});
        }
    }
    // Props lower on the map stand nearer and must cover those behind them. Equal rows keep the
    // order in which they were placed.
    std::ranges::stable_sort(props, {}, &Prop::y);
    for (const Prop& prop : props) map.draw(pictures[prop.picture], prop.x, prop.y);
}

Image shrunk(const Image& image) {
    Image small(image.width / kSmallScreenShrink, image.height / kSmallScreenShrink);
    drawImage(Canvas(small), image, 0, 0, small.width, small.height);
    return small;
}

void addHalves(const std::string& name, const Image& map, Output& output) {
    const auto add = [&](const char* pattern, const Image& image, int split) {
        output.addPicture(fmt::format(fmt::runtime(pattern), name, "left"), image.cropped({0, 0, split, image.height}));
        output.addPicture(fmt::format(fmt::runtime(pattern), name, "right"),
                          image.cropped({split, 0, image.width - split, image.height}));
    };
    // The halves are unequal: 2048 and 512 pixels wide here, and 512 and 128 in the shrunk pair.
    add("Map/{}_{}.jpg", map, kSmallScreenSplit);
    add("Map/{}320_{}.jpg", map, kSmallScreenSplit);
    add("Map/{}_{}480320.jpg", shrunk(map), kSmallScreenSplit / kSmallScreenShrink);
}

void addPlates(const std::string& name, const Theme& theme, Output& output) {
    constexpr int kScale = 2, kSmallest = 2, kLargest = 5;
    for (int tiles = kSmallest; tiles <= kLargest; ++tiles) {
        // Half the plate's size, enough for the corners of its diamond. For 2 tiles the corner m =
        // 1, n = -1 lies 56 map pixels to the side, or 112 at this scale.
        const int across = tiles * kHalfTileWidth * kScale, down = tiles * kHalfTileHeight * kScale;
        Raster plate({-across, -down, across, down});
        forEachPixel(plate.window(), [&](int x, int y) {
            plate.at(x, y) = theme.plateAt((x + 0.5f) / kScale, (y + 0.5f) / kScale, tiles);
        });
        output.addPicture(fmt::format("Land/{}_{}.png", name, tiles), plate.image(kScale));
    }
}

}  // namespace

void writeGround(const Line& statement, const Library& library, Output& output) {
    statement.allow("field verge wild soil bank foam shallow deep island blades");
    const Theme theme(statement, library);
    Raster map(kMap);
    forEachPixel(kMap, [&](int x, int y) { map.at(x, y) = {theme.colourAt(x, y), 1}; });
    scatterProps(statement, library, theme, map);
    addHalves(statement.word(1), map.image(1), output);
    addPlates(statement.word(1), theme, output);
}

}  // namespace pack::models
