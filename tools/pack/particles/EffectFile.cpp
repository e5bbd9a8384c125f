/*
 * Writes effects as the bytes of the particle file by appending to one string. Counts go before
 * the lists that they measure, and a flag byte says whether an optional list follows. Since
 * nothing else marks a field, the order of the calls is the format itself, and moving or dropping
 * one shifts all that comes after it. The larger methods write whole records and rest on a few
 * small ones at the end that put down numbers, texts and keys.
 */
#include "particles/EffectFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace pack {
namespace {

// These are OpenGL's own numbers for the blend factors.
enum BlendFactor { kOne = 1, kSourceAlpha = 770, kOneMinusSourceAlpha = 771 };
enum ModifierKind { kForce = 0, kFriction = 1 };

/// The file is big-endian and has no lengths or markers: every field must be there, in order.
class EffectWriter {
public:
    // One writer serves for one call: the string is never emptied, so a second call would return
    // the first file's bytes as well.
    std::string write(const std::vector<Effect>& effects) {
        int16(effects.size());
        for (const Effect& effect : effects) {
            text(effect.name);
            int32(1);         // reserved
            floats(0, 0, 0);  // origin
            bytes(false);     // whoever plays the effect says whether it loops
            int16(effect.layers.size());
            for (const EffectLayer& layer : effect.layers) generator(layer);
        }
        return out_;
    }

private:
    void generator(const EffectLayer& layer) {
        text(layer.texture);
        bytes(false);  // world space
        int16(layer.arms);
        // The arms share a cycle evenly: four of them start at 0, 0.25, 0.5 and 0.75.
        for (int arm = 0; arm < layer.arms; ++arm) space(layer, static_cast<double>(arm) / layer.arms);
        generatorBehaviour(layer);
        particleBehaviour(layer);
        render(layer);
        modifiers(layer);
    }

    void space(const EffectLayer& layer, double phase) {
        constexpr double kSecondsPerCycleScale = 2;
        // A layer gives a box by its centre, the file by a corner: with x = 10 and a width of 4, 8
        // is written.
        const double toCorner = layer.shape == EffectLayer::Shape::Box ? 0.5 : 0;
        bytes(layer.shape);
        floats(1, layer.x - layer.extentX * toCorner, layer.y - layer.extentY * toCorner, 0);
        // The record of a point ends here; the other shapes go on with their outline and size.
        if (layer.shape == EffectLayer::Shape::Point) return;

        floats(layer.orbit / kSecondsPerCycleScale);
        bytes(layer.placing);
        floats(phase);
        bytes(false, layer.heading);
        // A line takes its far end as a position, so the start is added; a box or an ellipse takes
        // plain sizes.
        if (layer.shape == EffectLayer::Shape::Line)
            floats(layer.x + layer.extentX, layer.y + layer.extentY, 0);
        else
            floats(layer.extentX, layer.extentY);
    }

    void generatorBehaviour(const EffectLayer& layer) {
        int16(layer.maxParticles);
        floats(layer.duration, layer.delay);
        bytes(layer.emitsForever, true);  // no limit on the total
        absent(3);                        // alpha, colour, force weight
        drawn(layer.spin);
        drawn(layer.angle);
        drawn(layer.size);
        absent(5);
        constant(layer.stretchX);
        constant(layer.stretchY);
        drawn(layer.speed);
        absent(2);  // texture scale
        constant(layer.life);
        constant(layer.rate);
        absent(1);  // elevation
        drawn(layer.direction);
        absent(2);  // rates of the two angles
    }

    void particleBehaviour(const EffectLayer& layer) {
        bytes(!layer.stays);
        floats(layer.life);
        bytes(layer.aligned);
        curve(layer.fade, layer);
        // One plain white key would switch colour off, and fading with it.
        curve(layer.colours.size() == 1 ? std::vector(2, layer.colours.front()) : layer.colours, layer);
        absent(3);  // force weight, spin, angle
        curve(layer.grow, layer);
        absent(10);
    }

    void render(const EffectLayer& layer) {
        constexpr int kStepsPerFrame = 2;
        text(texturePath(layer.texture));
        int32(kSourceAlpha);
        int32(layer.additive ? kOne : kOneMinusSourceAlpha);
        bytes(true);
        for (const int number : {layer.frameColumns, layer.frameRows, kStepsPerFrame}) int16(number);
        bytes(false, false);  // repeat
        floats(0, 0, 0, 0);   // scrolling
        bytes(true);          // the frames loop
        floats(layer.swirl, 0);
    }

    void modifiers(const EffectLayer& layer) {
        const bool pulled = layer.forceX != 0 || layer.forceY != 0, slowed = layer.drag != 0;
        // The count must match the blocks below, so both rest on the same two flags.
        int16(pulled + slowed);
        if (pulled) {
            bytes(kForce);
            floats(layer.forceX, layer.forceY, 0, 1, 0);
        }
        if (slowed) {
            bytes(kFriction);
            floats(layer.drag, 0);
        }
    }

    // One zero byte for each list, the same that an empty curve writes.
    void absent(int lists) { out_.append(lists, '\0'); }

    // Equal ends make the spread 0, which leaves a single key and no second list.
    void constant(double value) { drawn({value, value}); }

    // The game adds from -1/2 to 3/2 of the spread to the value.
    void drawn(EffectLayer::Range range) {
        // For 2 to 6 the spread is 2 and the value 3, so the game reaches from 3 - 1 = 2 to 3 + 3
        // = 6.
        const double spread = (range.most - range.least) / 2;
        bytes(true);
        keys(std::vector{range.least + spread / 2}, 0);
        floats(0);
        bytes(false, spread != 0);
        if (spread != 0) keys(std::vector{spread}, 0);
    }

    template <class Value>
    void curve(const std::vector<Value>& values, const EffectLayer& layer) {
        bytes(!values.empty());
        if (values.empty()) return;
        keys(values, layer.life);
        floats(0);
        bytes(layer.stays, false);
    }

    // The game drops the part of a step that is left over between two keys, so they lie a hair more than whole steps
    // apart.
    template <class Value>
    void keys(const std::vector<Value>& values, double seconds) {
        int16(values.size());
        // Three values over one second lie 30 / 2 = 15 steps apart, at steps 0, 15.01 and 30.02.
        // Keys never come closer than about one step, so many values in a short life run on past
        // its end. A single value sits at 0.
        const double stepsApart = std::max(1.0, seconds / kEffectStep / std::max<double>(values.size() - 1, 1));
        for (size_t i = 0; i < values.size(); ++i) {
            floats((std::round(i * stepsApart) + i * 0.01) * kEffectStep);
            value(values[i]);
        }
    }

    void value(double number) { floats(number); }
    void value(const EffectLayer::Colour& colour) { floats(colour[0], colour[1], colour[2]); }

    void text(const std::string& text) {
        int32(text.size());
        out_ += text;
    }
    // The comma fold runs from left to right, so the numbers land in the order of the arguments.
    void floats(auto... numbers) { (int32(std::bit_cast<uint32_t>(static_cast<float>(numbers))), ...); }
    void int32(uint32_t number) { bytes(number >> 24, number >> 16, number >> 8, number); }
    void int16(uint32_t number) { bytes(number >> 8, number); }
    // Each value, be it a flag, an enum or a number, is cut to its lowest byte; int16 and int32
    // count on that after shifting.
    void bytes(auto... values) { ((out_ += static_cast<char>(values)), ...); }

    std::string out_;
};

}  // namespace

std::string writeEffectFile(const std::vector<Effect>& effects) { return EffectWriter().write(effects); }

}  // namespace pack
