/*
 * Loads effect definitions and their pictures, then makes live effects from them by name.
 * Definitions are kept under a hash of the name, textures under their path, and the atlas is built
 * from the textures once a stream is read. A live effect is driven either by its own schedule or
 * through m_driven, which particleSystemUpdate() walks. Loading has to come first, because Init()
 * looks the definition up at once.
 */
#include "ParticleSystemManager.h"

#include "core/Log.h"
#include "definition/EffectFields.h"
#include "definition/ParticleSystemData.h"
#include "package/ResourceInputStream.h"
#include "render/Texture.h"
#include "runtime/ParticleSpace.h"
#include "storage/Files.h"
#include "streams/Utf8.h"

using namespace engine;
using namespace particle;

namespace {

// The effect returned has no driver yet: until the caller schedules it or lists it in m_driven,
// its time stands still.
ParticleSystem* makeEffect(const std::string& name, Vec2 position, ParticleSystem::PSListener* listener) {
    auto* effect = make<ParticleSystem>();
    effect->Init(name);
    effect->setPosition(position);
    effect->SetListener(listener);
    return effect;
}

}  // namespace

ParticleSystemManager* ParticleSystemManager::GetInstance() { return &immortal<ParticleSystemManager>(); }

ParticleSystemManager::ParticleSystemManager() {
    ParticleSpace::Init();
    ParticleUtil::InitUtil();
}

void ParticleSystemManager::LoadParticleSystems() {
    const std::string path = Files::fullPath("particles/particle.bin");
    logDebug("path = {},", path);
    ResourceInputStream stream(path, Endian::Big);
    LoadParticleSystems(stream);
}

void ParticleSystemManager::LoadParticleSystems(InputStream& stream) {
    ReadCounted(stream, [&] {
        auto effect = std::make_shared<ParticleSystemData>();
        effect->LoadFromStream(stream);
        for (const GeneratorData& generator : effect->generators) GetImage(generator.render.imagePath);
        m_effects[UTF8Hash(effect->name.c_str())] = effect;
    });
    std::vector<Texture*> pictures;
    // Takes in all of m_images, not just the pictures of this stream, so a second load keeps the
    // earlier ones in the atlas.
    for (const auto& [path, texture] : m_images) pictures.push_back(texture);
    m_atlas.Build(std::move(pictures));
}

std::shared_ptr<ParticleSystemData> ParticleSystemManager::FindDefinition(const std::string& name) const {
    // Hashes are compared here, not names, so this must use the same hash function as loading
    // does.
    const auto found = m_effects.find(UTF8Hash(name.c_str()));
    return found == m_effects.end() ? nullptr : found->second;
}

Texture* ParticleSystemManager::GetImage(const std::string& path) {
    const auto found = m_images.find(path);
    return found == m_images.end() ? LoadImage(path) : found->second.get();
}

Texture* ParticleSystemManager::LoadImage(const std::string& path) {
    Texture* texture = Texture::load(path);
    // A failure is not remembered, so the next GetImage() for that path tries again.
    if (texture) m_images[path] = texture;
    return texture;
}

ParticleSystem* ParticleSystemManager::AddParticlesSystem(Node* parent, Vec2 position, int z, const std::string& name,
                                                          bool loop, ParticleSystem::EndCallback onEnd,
                                                          ParticleSystem::PSListener* listener) {
    ParticleSystem* effect = parent->addChild(makeEffect(name, position, listener), z);
    // Init() has already set the flag from the definition; setting it afterwards lets the argument
    // win, whether true or false.
    effect->SetLoop(loop);
    effect->SetEndCallback(std::move(onEnd));
    effect->schedule(&ParticleSystem::update);
    return effect;
}

ParticleSystem* ParticleSystemManager::AddParticlesSystem(Node* parent, int x, int y, const std::string& name,
                                                          int loops, ParticleSystem::PSListener* listener) {
    ParticleSystem* effect = parent->addChild(makeEffect(name, {x, y}, listener));
    // A count of 0 or less leaves the definition's own loop flag in force.
    if (loops > 0) {
        effect->SetLoop(true);
        effect->SetLoopsLeft(loops);
    }
    addParticle(effect);
    return effect;
}

void ParticleSystemManager::particleSystemUpdate(float dt) {
    // An effect that has stopped must go before the walk, since its update() would run Finish()
    // and the end callback once more.
    std::erase_if(m_driven, [](const Weak<ParticleSystem>& effect) { return !effect || !effect->IsPlaying(); });
    // A copy, since a listener may add another effect.
    for (ParticleSystem* effect : std::vector(m_driven)) effect->update(dt);
}

void ParticleSystemManager::deleteParticle(ParticleSystem* effect) {
    if (effect) effect->DestroyGenerators();
}

ParticleSystem* addEffect(Node* parent, const std::string& name, Vec2 position, int z,
                          ParticleSystem::EndCallback onEnd) {
    return ParticleSystemManager::GetInstance()->AddParticlesSystem(parent, position, z, name, false, std::move(onEnd));
}

// No loop count is given, so it starts from INT_MAX, too many cycles to run out in practice.
ParticleSystem* addLoopingEffect(Node* parent, const std::string& name, Vec2 position, int z) {
    return ParticleSystemManager::GetInstance()->AddParticlesSystem(parent, position, z, name, true);
}
