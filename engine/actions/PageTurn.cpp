/*
 * Peels a node off the window like a page. At each update PageTurn sets the progress of its Curl
 * and installs it as the node's effect. When the node is drawn, Curl captures it as a texture and
 * bends a grid of triangles around the moving cylinder. A stop takes the effect off again.
 */
#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace engine {
namespace {

/// Draws its node into a texture, and that texture rolled over a slanted cylinder that crosses the window leftwards.
struct Curl : Node::Effect {
    static constexpr float kRadius = 45;
    static constexpr Vec2 kAcross{0.96f, -0.28f};  // at right angles to the cylinder
    static constexpr Blend kPremultiplied{1, 771, 1, 771};

    int columns = 1, rows = 1;
    float progress = 0;

    void draw(Node& node, Renderer& renderer) override {
        renderer.beginCapture();
        node.visit(renderer);
        Texture* page = renderer.endCapture();
        if (!page) return;

        // Column by column, so that what has rolled over is drawn last.
        std::vector<Vertex> triangles;
        for (int x = 0; x < columns; ++x) {
            for (int y = rows - 1; y >= 0; --y) {
                triangles.insert(triangles.end(), {corner(x, y), corner(x + 1, y), corner(x, y + 1), corner(x + 1, y),
                                                   corner(x + 1, y + 1), corner(x, y + 1)});
            }
        }
        // The corners are already in window coordinates.
        renderer.setTransform({});
        renderer.drawTriangles(page, triangles, kPremultiplied);
    }

    Vertex corner(int column, int row) const {
        const Size window = windowSize();
        const float u = static_cast<float>(column) / columns, v = static_cast<float>(row) / rows;
        const Vec2 flat = window.at(u, v);
        const float first = window.width * kAcross.x, last = window.height * kAcross.y - kRadius;
        // How far the corner lies past the line where the page lifts off. In a window of 1000 by
        // 500 that line travels from 960 to -185, the last 45 being the radius.
        const float beyond = flat.x * kAcross.x + flat.y * kAcross.y - std::lerp(first, last, progress);
        if (beyond <= 0) return {flat, u, v, kWhite};

        const float angle = std::min(beyond / kRadius, kPi);
        // Up to half a turn the corner follows the cylinder: 45 past the line is an angle of 1 and
        // a reach of about 38. Further out the page lies flat again and runs back, so 200 past
        // gives about -59.
        const float reach = kRadius * std::sin(angle) - (beyond - angle * kRadius);
        const int light = static_cast<int>(255 - 90 * std::sin(angle * 0.8f));
        return {flat + kAcross * (reach - beyond), u, v, {light, light, light}};
    }
};

class PageTurn : public Action {
public:
    PageTurn(float duration, int columns, int rows, bool backwards)
        : Action(duration), curl_(make<Curl>()), backwards_(backwards) {
        // corner() divides by both numbers, so neither may be 0.
        curl_->columns = std::max(columns, 1);
        curl_->rows = std::max(rows, 1);
    }

    void update(float progress) override {
        curl_->progress = backwards_ ? 1 - progress : progress;
        target()->setEffect(curl_);
    }

    void stop() override {
        // Has to come before the base call, which clears target().
        if (target()) target()->setEffect(nullptr);
        Action::stop();
    }

    Action* reversed() const override { return make<PageTurn>(duration(), curl_->columns, curl_->rows, !backwards_); }

private:
    Ref<Curl> curl_;
    bool backwards_;
};

}  // namespace

Action* act::pageTurn(float duration, int columns, int rows) { return make<PageTurn>(duration, columns, rows, false); }

}  // namespace engine
