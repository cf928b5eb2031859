#pragma once

#include "core/Core_Pointer.h"
#include "framework/Quillworks_ParticleEmitter.h"
#include "framework/Quillworks_ParticleSystemBase.h"
#include "math/Math_Color.h"

#include <vector>

namespace Quillworks {

// The simulation record of one pool entry.
struct Particle {
    Math::Color startColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color endColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Point2D position;
    Math::Point2D origin;
    Math::Vector2D velocity;
    Math::Vector2D startScale{1.0f, 1.0f};
    Math::Vector2D endScale{1.0f, 1.0f};
    float rotation = 0.0f;
    float rotationSpeed = 0.0f;
    float lifeTime = 0.0f;
    float age = 0.0f;
    bool alive = false;
};

// A particle effect: a fixed pool of particles that an emitter starts,
// which fly on ballistic paths under a constant gravity, change size and
// colour, turn, and die after a random life time. Entry i is drawn through
// record i of the engine node.
class ParticleSystem : public ParticleSystemBase {
public:
    // Only good for Load.
    ParticleSystem();
    // With a point emitter at (0, 0) over all directions.
    ParticleSystem(const Core::String& texturePath, unsigned int count, float size, const Math::Vector2D& gravity);
    ParticleSystem(const Core::String& texturePath, unsigned int count, float size,
                   const Core::Pointer<ParticleEmitter>& emitter, const Math::Vector2D& gravity);
    // The emitter is cloned, not shared.
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Update(float dt) override;

    void SetEmitter(const Core::Pointer<ParticleEmitter>& emitter) { m_emitter = emitter; }
    ParticleEmitter* GetEmitter() const { return m_emitter.Get(); }
    void SetGravity(const Math::Vector2D& gravity) { m_gravity = gravity; }
    const Math::Vector2D& GetGravity() const { return m_gravity; }
    // A rate that is not finite, or a range wider than a float holds, is
    // refused: the old one stays.
    void SetEmissionRate(float minimum, float maximum);
    void GetEmissionRate(float& minimum, float& maximum) const { minimum = m_rateMin, maximum = m_rateMax; }
    void SetRecycleParticles(bool recycle) { m_recycle = recycle; }
    bool GetRecycleParticles() const { return m_recycle; }
    void SetDestroyIfNotRecycling(bool destroy) { m_destroyIfNotRecycling = destroy; }
    bool GetDestroyIfNotRecycling() const { return m_destroyIfNotRecycling; }
    void SetParticleStartingColor(const Math::Color& minimum, const Math::Color& maximum)
    {
        m_startColorMin = minimum, m_startColorMax = maximum;
    }
    void GetParticleStartingColor(Math::Color& minimum, Math::Color& maximum) const
    {
        minimum = m_startColorMin, maximum = m_startColorMax;
    }
    void SetParticleEndingColor(const Math::Color& minimum, const Math::Color& maximum)
    {
        m_endColorMin = minimum, m_endColorMax = maximum;
    }
    void GetParticleEndingColor(Math::Color& minimum, Math::Color& maximum) const
    {
        minimum = m_endColorMin, maximum = m_endColorMax;
    }
    void SetParticleLifeTime(float minimum, float maximum) { m_lifeMin = minimum, m_lifeMax = maximum; }
    void GetParticleLifeTime(float& minimum, float& maximum) const { minimum = m_lifeMin, maximum = m_lifeMax; }
    void SetParticleRotationSpeed(float minimum, float maximum) { m_spinMin = minimum, m_spinMax = maximum; }
    void GetParticleRotationSpeed(float& minimum, float& maximum) const { minimum = m_spinMin, maximum = m_spinMax; }
    void SetParticleSpeed(float minimum, float maximum) { m_speedMin = minimum, m_speedMax = maximum; }
    void GetParticleSpeed(float& minimum, float& maximum) const { minimum = m_speedMin, maximum = m_speedMax; }
    void SetParticleStartingScale(const Math::Vector2D& minimum, const Math::Vector2D& maximum)
    {
        m_startScaleMin = minimum, m_startScaleMax = maximum;
    }
    void GetParticleStartingScale(Math::Vector2D& minimum, Math::Vector2D& maximum) const
    {
        minimum = m_startScaleMin, maximum = m_startScaleMax;
    }
    void SetParticleEndingScale(const Math::Vector2D& minimum, const Math::Vector2D& maximum)
    {
        m_endScaleMin = minimum, m_endScaleMax = maximum;
    }
    void GetParticleEndingScale(Math::Vector2D& minimum, Math::Vector2D& maximum) const
    {
        minimum = m_endScaleMin, maximum = m_endScaleMax;
    }
    // 0 along the velocity, 1 spinning at a random speed, else at the
    // particle's stored speed.
    void SetParticleDirection(unsigned int mode) { m_direction = mode; }
    unsigned int GetParticleDirection() const { return m_direction; }

    void Reset();
    // Runs seconds x 100 updates of 0.01 s.
    void WarmUp(float seconds);

    const std::vector<Particle>& GetParticles() const { return m_pool; }
    unsigned int GetLiveCount() const;
    unsigned int GetDeadCount() const { return m_deadCount; }
    unsigned int GetEmittedCount() const { return m_emittedCount; }
    float GetAccumulator() const { return m_accumulator; }
    void UpdateParticleRecord(unsigned int i);

private:
    void SetDefaults(const Math::Vector2D& gravity);
    void BuildPool();
    void DrawParticle(Particle& particle, float time);

    std::vector<Particle> m_pool;
    Math::Vector2D m_gravity;
    Math::Point2D m_previousPosition;
    Math::Color m_startColorMin, m_startColorMax;
    Math::Color m_endColorMin, m_endColorMax;
    Math::Vector2D m_startScaleMin, m_startScaleMax;
    Math::Vector2D m_endScaleMin, m_endScaleMax;
    Core::Pointer<ParticleEmitter> m_emitter;
    unsigned int m_direction;
    unsigned int m_deadCount;
    unsigned int m_emittedCount;
    float m_lifeMin, m_lifeMax;
    float m_spinMin, m_spinMax;
    float m_speedMin, m_speedMax;
    float m_rateMin, m_rateMax;
    float m_accumulator;
    bool m_recycle;
    bool m_destroyIfNotRecycling;
    bool m_firstUpdate;
};

} // namespace Quillworks
