#pragma once

#include <map>
#include <span>
#include <vector>

#include "core/Object.h"
#include "render/Outline.h"
#include "render/Renderer.h"

namespace particle {

/// The particle pictures side by side on one texture. Smoke, sparks and flames stand between the objects of the map,
/// and with a texture each they would split the map's drawing into a call for nearly every effect.
///
/// Around each picture lies a border of copies of its edge pixels, a quarter of its size wide: within that border the
/// shared texture samples exactly as the picture alone does with its edges clamped, which covers a texture turned
/// inside its particle. A batch that reaches further, or repeats its texture, draws from the picture itself.
class ParticleAtlas {
public:
    /// Lays these pictures out anew; those that cannot be read again or are large stay apart.
    void Build(std::vector<engine::Texture*> pictures);
    /// False if the batch must be drawn from `picture` itself; it is then as it was. Otherwise its texture coordinates
    /// now point into the shared texture.
    bool Draw(engine::Renderer& renderer, engine::Texture* picture, std::span<engine::Vertex> vertices,
              engine::Blend blend) const;
    engine::Texture* GetTexture() const { return m_texture; }

private:
    struct Place {
        /// In pixels of the shared texture, from its top left.
        engine::Rect pixels;
        /// How far beyond the picture, in its own width and height, the texture may be sampled.
        float reachU, reachV;
        /// Where it shows, in the shared texture's coordinates.
        std::optional<engine::Outline> outline;
    };
    std::map<const engine::Texture*, Place> m_places;
    engine::Ref<engine::Texture> m_texture;
};

}  // namespace particle
