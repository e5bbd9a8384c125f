#pragma once

#include <unordered_map>

#include "ParticleSystem.h"
#include "runtime/ParticleAtlas.h"

namespace engine {
class Texture;
}
namespace particle {
class InputStream;
}

/// Keeps the definitions and textures of all effects, and makes live effects by name.
class ParticleSystemManager {
public:
    static ParticleSystemManager* GetInstance();
    ParticleSystemManager();

    /// Reads "particles/particle.bin". Of two effects whose names hash alike, the later one wins.
    void LoadParticleSystems();
    void LoadParticleSystems(particle::InputStream& stream);
    std::shared_ptr<particle::ParticleSystemData> FindDefinition(const std::string& name) const;

    /// Null when the picture cannot be loaded. What has been loaded is kept for good.
    engine::Texture* GetImage(const std::string& path);
    engine::Texture* LoadImage(const std::string& path);
    /// The pictures of all effects read so far on one texture.
    const particle::ParticleAtlas& GetAtlas() const { return m_atlas; }

    /// Adds an effect that steps itself. It is never null, even for an unknown name.
    ParticleSystem* AddParticlesSystem(engine::Node* parent, engine::Vec2 position, int z, const std::string& name,
                                       bool loop, ParticleSystem::EndCallback onEnd = {},
                                       ParticleSystem::PSListener* listener = nullptr);

    /// Adds an effect that only `particleSystemUpdate` steps. With `loops` above 0 it runs that many cycles.
    ParticleSystem* AddParticlesSystem(engine::Node* parent, int x, int y, const std::string& name, int loops,
                                       ParticleSystem::PSListener* listener);
    void addParticle(ParticleSystem* effect) { m_driven.emplace_back(effect); }
    void particleSystemUpdate(float dt);
    /// For an effect without a parent: its particles go at once, the node at the end of the frame.
    void deleteParticle(ParticleSystem* effect);

private:
    std::vector<engine::Weak<ParticleSystem>> m_driven;
    std::unordered_map<uint32_t, std::shared_ptr<particle::ParticleSystemData>> m_effects;
    std::unordered_map<std::string, engine::Ref<engine::Texture>> m_images;
    particle::ParticleAtlas m_atlas;
};

/// Plays an effect once: `addEffect(this, "dianta", {}, 10000, {this, &TileMapSprite::callback_xTower})`.
ParticleSystem* addEffect(engine::Node* parent, const std::string& name, engine::Vec2 position, int z,
                          ParticleSystem::EndCallback onEnd = {});
/// Plays an effect until it is removed.
ParticleSystem* addLoopingEffect(engine::Node* parent, const std::string& name, engine::Vec2 position, int z);
