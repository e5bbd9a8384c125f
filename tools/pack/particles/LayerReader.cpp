/*
 * Reads one line into a layer, turning its points, degrees and upward y into the units of the
 * effect file. The steps fill one shared layer and depend on their order: the timing needs the
 * number of arms that the place has set, and the look comes last. Distances and speeds grow with
 * the line's scale, and its turn goes into the place, the direction and the angle. A bad word or
 * value ends the reading through the line's own fail.
 */
#include "particles/LayerReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pack {
namespace {

using Range = EffectLayer::Range;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kPointsPerSize = 32;
constexpr int kMostInOneBatch = 1000;

class LayerReader {
public:
    explicit LayerReader(const Line& line)
        : line_(line), scale_(line.number("scale", 1)), turn_(line.number("turn", 0)) {}

    EffectLayer read() {
        checkVocabulary();
        readPlace();
        readTiming();
        readFlight();
        readLook();
        return layer_;
    }

private:
    void checkVocabulary() const {
        line_.allow(
            "scale turn at line box ring disc orbit arms count rate time delay life aim speed gravity wind drag "
            "size grow stretch angle spin swirl fade colour frames");
        constexpr std::string_view kFlags[] = {"add", "align", "stay", "in", "out"};
        // Word 0 is the name of the texture, so the flags begin at 1.
        for (size_t i = 1; i < line_.words.size(); ++i)
            if (std::ranges::count(kFlags, line_.words[i]) == 0) line_.fail("unknown word '" + line_.words[i] + "'");
    }

    void readPlace() {
        const auto [x, y] = pair("at", 0);
        const double cosine = std::cos(turn_ * kRadiansPerDegree), sine = std::sin(turn_ * kRadiansPerDegree);
        // Turns the place clockwise and flips y in one go: at=0,10 lies at (0, -10) without a turn
        // and at (10, 0) with turn=90.
        layer_.x = (x * cosine + y * sine) * scale_;
        layer_.y = (x * sine - y * cosine) * scale_;

        using enum EffectLayer::Shape;
        using enum EffectLayer::Placing;
        // Where a line names several shapes, the last of these calls wins.
        readShape("line", Line, OnOutline);
        readShape("box", Box, Inside);
        readShape("ring", Ellipse, line_.has("orbit") ? AlongOutline : OnOutline);
        readShape("disc", Ellipse, Inside);
        // Only a line's extent is a direction and needs the flip; the other shapes hold sizes.
        if (layer_.shape == Line) layer_.extentY = -layer_.extentY;
        layer_.orbit = line_.number("orbit", layer_.orbit);
        layer_.arms = static_cast<int>(line_.number("arms", 1));
    }

    void readShape(const std::string& key, EffectLayer::Shape shape, EffectLayer::Placing placing) {
        if (!line_.has(key)) return;
        const auto [x, y] = pair(key, 0);
        layer_.shape = shape;
        layer_.placing = placing;
        layer_.extentX = x * scale_;
        layer_.extentY = y * scale_;
    }

    void readTiming() {
        layer_.life = line_.number("life");
        layer_.stays = flag("stay");
        // Half a step off, so that rounding never decides in which step emission begins or ends.
        layer_.delay = (std::round(line_.number("delay", 0) / kEffectStep) + 0.5) * kEffectStep;

        double liveInOneArm = line_.number("count", 1);
        if (line_.has("rate")) {
            layer_.rate = line_.number("rate");
            layer_.duration = line_.number("time", layer_.life);
            layer_.emitsForever = !line_.has("time");
            // Particles pile up for as long as they live or are emitted, whichever is shorter.
            // With rate=10, life=2 and time=0.5 that is 10 * (0.5 + 1/30) = 5.33, so room for 6.
            liveInOneArm = std::ceil(layer_.rate * (std::min(layer_.life, layer_.duration) + kEffectStep));
        } else {
            // The whole count is born within one step: count=5 gives a rate of 150.03, thus 5.001
            // particles in 1/30 second. The small surplus keeps rounding from losing the last one.
            layer_.rate = (liveInOneArm + 0.001) / kEffectStep;
            layer_.duration = kEffectStep;
            layer_.emitsForever = layer_.stays;  // Or the end of the effect's cycle would drop the particles.
        }
        // Rate and count hold for one arm, but the limit for all: count=5 with arms=3 needs 15.
        layer_.maxParticles = static_cast<int>(liveInOneArm) * layer_.arms;
        if (layer_.maxParticles < 1 || layer_.maxParticles > kMostInOneBatch)
            line_.fail("a layer must have between 1 and 1000 particles at a time");
    }

    void readFlight() {
        if (flag("in")) layer_.heading = EffectLayer::Heading::Inward;
        if (flag("out")) layer_.heading = EffectLayer::Heading::Outward;
        // Degrees from straight up become angles from the x axis: aim=0 gives -90, which is up
        // where y grows downwards, and aim=90 gives 0, to the right.
        layer_.direction = range("aim", kRadiansPerDegree, turn_ - 90);
        layer_.speed = range("speed", scale_);
        layer_.forceX = line_.number("wind", 0) * scale_;
        // Needs no flip, as a positive force already points down in the file.
        layer_.forceY = line_.number("gravity", 0) * scale_;
        layer_.drag = line_.number("drag", 0);
    }

    void readLook() {
        layer_.texture = line_.word(0);
        layer_.additive = flag("add");
        layer_.aligned = flag("align");
        const auto [columns, rows] = pair("frames", 1);
        layer_.frameColumns = static_cast<int>(columns);
        layer_.frameRows = static_cast<int>(rows);

        if (!line_.has("size")) line_.fail("'size' is missing");
        // Points become the file's sizes: size=16 at scale 1 gives 0.5.
        layer_.size = range("size", scale_ / kPointsPerSize);
        std::tie(layer_.stretchX, layer_.stretchY) = pair("stretch", 1);
        // An aligned layer leaves the turn out here, since its direction already holds it.
        layer_.angle = range("angle", kRadiansPerDegree, layer_.aligned ? 0 : turn_);
        layer_.spin = range("spin", kRadiansPerDegree);
        layer_.swirl = -line_.number("swirl", 0) * kRadiansPerDegree;
        layer_.grow = line_.numbers("grow");
        layer_.fade = line_.numbers("fade");
        // Without the key there is one white entry.
        for (const auto& hex : split(line_.text("colour", "ffffff"), ',')) layer_.colours.push_back(colour(hex));
    }

    bool flag(const std::string& word) const { return std::ranges::count(line_.words, word) > 0; }

    std::pair<double, double> pair(const std::string& key, double fallback) const {
        if (!line_.has(key)) return {fallback, fallback};
        const auto numbers = line_.numbers(key);
        if (numbers.size() != 2) line_.fail("'" + key + "' takes two numbers");
        return {numbers[0], numbers[1]};
    }

    /// `key=3` or `key=2~5`, and 0 without the key.
    Range range(const std::string& key, double factor, double offset = 0) const {
        const auto ends = split(line_.text(key, "0"), '~');
        if (ends.empty() || ends.size() > 2) line_.fail("'" + key + "' takes a number or a range");
        // A single number is both front and back, so least and most come out equal. The offset is
        // added before the factor and so must be in the line's own unit.
        return {(line_.toNumber(ends.front()) + offset) * factor, (line_.toNumber(ends.back()) + offset) * factor};
    }

    EffectLayer::Colour colour(const std::string& hex) const {
        // Only six lower-case digits pass, so stoi below cannot fail: ff8000 gives 1, 128 / 255 =
        // 0.502 and 0.
        if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdef") != hex.npos)
            line_.fail("'" + hex + "' is no colour");
        const auto channel = [&](int at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
        return {channel(0), channel(2), channel(4)};
    }

    // Only a reference, so the line must outlive the reader; readLayer uses the reader up within
    // one expression.
    const pack::Line& line_;
    const double scale_, turn_;
    EffectLayer layer_;
};

}  // namespace

EffectLayer readLayer(const Line& line) { return LayerReader(line).read(); }

}  // namespace pack
