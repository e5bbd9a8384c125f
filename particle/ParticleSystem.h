#pragma once

#include <climits>
#include <memory>
#include <string>

#include "core/Callback.h"
#include "math/Vectors.h"
#include "scene/Node.h"

namespace particle {
class Generator;
struct ParticleSystemData;
}  // namespace particle

/// A live effect. It steps its generators 30 times a second, drawn or not, and its particles move with the node.
/// Unless it loops, it calls its end callback when its cycle is over and then leaves its parent.
class ParticleSystem : public engine::Node {
public:
    using EndCallback = engine::Callback<void(engine::Node*)>;

    class PSListener {
    public:
        virtual ~PSListener() = default;
        /// Comes on every frame that begins at the very start of a cycle.
        virtual void OnParticleStart() = 0;
        virtual void OnParticleEnd(ParticleSystem* effect) = 0;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    /// A name without a definition gives an effect that shows nothing and lasts 2 seconds.
    void Init(const std::string& name);
    /// Starts afresh as another effect. The end callback stays; the listener goes.
    void Reset(const std::string& name);
    /// Starts the cycle again.
    void ReBroadcast();

    void update(float dt);
    void draw(engine::Renderer& renderer) override;
    void OnRender() {}

    const std::string& GetName() const { return m_name; }
    int32_t GetReservedValue() const { return m_reservedValue; }
    float GetCycleLength() const { return m_cycle.cycleLength; }
    bool IsPlaying() const { return m_cycle.playing; }
    void SetLoop(bool loop) { m_loop = loop; }
    void SetLoopsLeft(int loops) { m_cycle.loopsLeft = loops; }
    /// The listener must outlive the effect.
    void SetListener(PSListener* listener) { m_listener = listener; }
    void SetEndCallback(EndCallback onEnd) { m_onEnd = std::move(onEnd); }
    /// Gives all particles back to the pool; the effect shows nothing from then on.
    void DestroyGenerators();

private:
    struct Cycle {
        float cycleTime = 0;
        float cycleLength = 2;
        float stepTime = 0;  ///< Frame time that has not made a whole step yet.
        int loopsLeft = INT_MAX;
        bool playing = true;
    };

    void Step();
    void EndCycle();
    void RestartSinglePasses();
    void Finish();

    /// Where and how large the emission lies within the effect. Nothing changes them, so particles always move with the
    /// node, whether their generator works in world space (the offset applies at birth) or not (it applies in drawing).
    engine::Vec2 m_emitterOffset{0, 0};
    engine::Vec2 m_emitterScale{1, 1};
    EndCallback m_onEnd;
    PSListener* m_listener = nullptr;
    /// Kept here too, since loading the file again replaces the manager's.
    std::shared_ptr<particle::ParticleSystemData> m_definition;
    std::vector<particle::Generator> m_generators;
    std::string m_name;
    int32_t m_reservedValue = 1;
    particle::Vector3f m_origin;
    bool m_loop = false;
    Cycle m_cycle;
};
