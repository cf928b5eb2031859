/*
 * Simulates a particle effect over a fixed pool. Each entry is born from the emitter with a life,
 * speed, scale and colour drawn at random between the min and max settings. It then moves on a
 * closed-form ballistic path under gravity, and its matching engine record is rewritten on every
 * update. Update turns the emission rate into a whole number of births through a fractional
 * accumulator. It then either recycles dead entries or counts births and deaths, destroying the
 * object when a non-recycling run is over. Copying clones the emitter in the same graph; Save and
 * Load cover the pool and every setting, and the pool is rebuilt when the loaded count does not
 * match the records.
 */
#include "framework/Quillworks_ParticleSystem.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_CloneGraph.h"
#include "framework/Quillworks_PointEmitter.h"
#include "framework/Quillworks_Random.h"
#include "framework/Quillworks_ScriptHost.h"

#include <cmath>

namespace Quillworks {

QUILL_REGISTER_CLASS(ParticleSystem, "Quillworks::ParticleSystem")

namespace {

// 22 floats and the alive byte.
const std::size_t kParticleBytes = 22 * sizeof(float) + 1;

// The field order must match ReadParticle exactly, or every later field of the file shifts.
void WriteParticle(Core::File& file, const Particle& p)
{
    file << p.startColor << p.endColor << p.position << p.origin << p.velocity << p.startScale << p.endScale;
    file << p.rotation << p.rotationSpeed << p.lifeTime << p.age << p.alive;
}

void ReadParticle(Core::File& file, Particle& p)
{
    file >> p.startColor >> p.endColor >> p.position >> p.origin >> p.velocity >> p.startScale >> p.endScale;
    file >> p.rotation >> p.rotationSpeed >> p.lifeTime >> p.age >> p.alive;
}

// The default emitter, also used when a load yields no emitter.
Core::Pointer<ParticleEmitter> DefaultEmitter()
{
    return new PointEmitter(Math::Point2D(0.0f, 0.0f), 0.0f, 360.0f);
}

} // namespace

// SetDefaults installs a default emitter, which the next line drops; no pool is built here, so
// Load fills it.
ParticleSystem::ParticleSystem() : ParticleSystemBase()
{
    SetDefaults(Math::Vector2D());
    m_emitter = nullptr;
}

ParticleSystem::ParticleSystem(const Core::String& texturePath, unsigned int count, float size,
                               const Math::Vector2D& gravity)
    : ParticleSystemBase(texturePath, count, size)
{
    SetDefaults(gravity);
    // BuildPool draws every entry through m_emitter, so it has to follow SetDefaults.
    BuildPool();
}

ParticleSystem::ParticleSystem(const Core::String& texturePath, unsigned int count, float size,
                               const Core::Pointer<ParticleEmitter>& emitter, const Math::Vector2D& gravity)
    : ParticleSystemBase(texturePath, count, size)
{
    SetDefaults(gravity);
    // Replaces the default emitter before the pool is drawn, so the first entries come from this
    // emitter.
    m_emitter = emitter;
    BuildPool();
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ParticleSystemBase(other), m_pool(other.m_pool), m_gravity(other.m_gravity),
      m_previousPosition(other.m_previousPosition), m_startColorMin(other.m_startColorMin),
      m_startColorMax(other.m_startColorMax), m_endColorMin(other.m_endColorMin),
      m_endColorMax(other.m_endColorMax), m_startScaleMin(other.m_startScaleMin),
      m_startScaleMax(other.m_startScaleMax), m_endScaleMin(other.m_endScaleMin),
      m_endScaleMax(other.m_endScaleMax),
      m_direction(other.m_direction), m_deadCount(other.m_deadCount), m_emittedCount(other.m_emittedCount),
      m_lifeMin(other.m_lifeMin), m_lifeMax(other.m_lifeMax), m_spinMin(other.m_spinMin),
      m_spinMax(other.m_spinMax), m_speedMin(other.m_speedMin), m_speedMax(other.m_speedMax),
      m_rateMin(other.m_rateMin), m_rateMax(other.m_rateMax), m_accumulator(other.m_accumulator),
      m_recycle(other.m_recycle), m_destroyIfNotRecycling(other.m_destroyIfNotRecycling),
      m_firstUpdate(other.m_firstUpdate)
{
    // The emitter may manage this system: it is copied in the same graph.
    if (other.m_emitter)
        CloneGraph::Copy(other, *this, CloneGraph::Objects{Core::Pointer<Core::Object>(other.m_emitter.Get())},
                         [this](std::size_t, Core::Object* copy) { m_emitter = static_cast<ParticleEmitter*>(copy); });
    // After the copy, a script that is enabled and not waiting in the host gets the source system
    // through "OnClone".
    if (IsScriptEnabled() && GetScript()) {
        ScriptHost* host = GetScriptHost();
        if (host && !host->IsWaiting(GetScript()))
            host->CallHook(GetScript(), "OnClone", const_cast<ParticleSystem*>(&other));
    }
}

ParticleSystem::~ParticleSystem()
{
    // The emitter reference is released here, before the base destructor runs.
    m_emitter = nullptr;
}

void ParticleSystem::SetDefaults(const Math::Vector2D& gravity)
{
    const Math::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Math::Vector2D one(1.0f, 1.0f);
    m_gravity = gravity;
    m_previousPosition = Math::Point2D();
    // White and unit scale at both ends, so untuned particles change neither colour nor size.
    m_startColorMin = m_startColorMax = m_endColorMin = m_endColorMax = white;
    m_startScaleMin = m_startScaleMax = m_endScaleMin = m_endScaleMax = one;
    m_emitter = DefaultEmitter();
    m_direction = 0;
    m_deadCount = 0;
    m_emittedCount = 0;
    m_lifeMin = m_lifeMax = 1.0f;
    m_spinMin = m_spinMax = 0.0f;
    m_speedMin = m_speedMax = 0.0f;
    // One birth per entry per second: a pool of 100 gets a rate of 100.
    m_rateMin = m_rateMax = static_cast<float>(GetMaximumCount());
    m_accumulator = 0.0f;
    m_recycle = true;
    m_destroyIfNotRecycling = true;
    m_firstUpdate = true;
}

void ParticleSystem::DrawParticle(Particle& particle, float time)
{
    // The emitter writes the origin, and a direction into velocity; with no emitter, both keep
    // their earlier values.
    if (m_emitter)
        m_emitter->GetPositionAndDirection(time, particle.origin, particle.velocity);
    // The direction is scaled by a random speed: a direction of length 1 with speed 5 to 10 gives
    // a velocity of length 5 to 10.
    particle.velocity = particle.velocity * RandomFloat(m_speedMin, m_speedMax);
    particle.lifeTime = RandomFloat(m_lifeMin, m_lifeMax);
    particle.startScale = RandomVector(m_startScaleMin, m_startScaleMax);
    particle.endScale = RandomVector(m_endScaleMin, m_endScaleMax);
    particle.startColor = RandomColor(m_startColorMin, m_startColorMax);
    particle.endColor = RandomColor(m_endColorMin, m_endColorMax);
}

void ParticleSystem::BuildPool()
{
    // Exactly one pool entry per record.
    m_pool.clear();
    // Each entry is drawn at time 0 and left dead, and its record is hidden.
    m_pool.reserve(GetMaximumCount());
    for (unsigned int i = 0; i < GetMaximumCount(); ++i) {
        Particle particle;
        DrawParticle(particle, 0.0f);
        particle.age = 0.0f;
        particle.alive = false;
        m_pool.push_back(particle);
        UpdateParticleRecord(i);
    }
}

void ParticleSystem::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "ParticleSystem");
}

Core::Object* ParticleSystem::Clone() const
{
    return new ParticleSystem(*this);
}

// Counts alive flags over the whole pool; unlike m_deadCount it never resets while recycling.
unsigned int ParticleSystem::GetLiveCount() const
{
    unsigned int live = 0;
    for (const Particle& particle : m_pool)
        live += particle.alive ? 1 : 0;
    return live;
}

void ParticleSystem::UpdateParticleRecord(unsigned int i)
{
    // Indices past either the pool or the engine records are skipped, so neither array is written
    // past its end.
    if (i >= m_pool.size() || i >= GetMaximumCount())
        return;
    const Particle& p = m_pool[i];
    Engine::ParticleQuad& r = GetRecords()[i];
    // A dead entry is hidden by a zero size; its other record fields keep their last values.
    if (!p.alive) {
        r.sizeX = 0.0f;
        r.sizeY = 0.0f;
        return;
    }
    // The fraction of life used: age 0.5 of a life of 2 gives t = 0.25, a quarter of the way from
    // the start size and colour to the end ones.
    const float t = p.age / p.lifeTime;
    r.x = p.position.x;
    r.y = p.position.y;
    r.z = 0.0f;
    r.sizeX = p.startScale.x + (p.endScale.x - p.startScale.x) * t;
    r.sizeY = p.startScale.y + (p.endScale.y - p.startScale.y) * t;
    r.angle = p.rotation;
    r.r = p.startColor.r + (p.endColor.r - p.startColor.r) * t;
    r.g = p.startColor.g + (p.endColor.g - p.startColor.g) * t;
    r.b = p.startColor.b + (p.endColor.b - p.startColor.b) * t;
    r.a = p.startColor.a + (p.endColor.a - p.startColor.a) * t;
}

void ParticleSystem::SetEmissionRate(float minimum, float maximum)
{
    // One NaN or infinity would stay in the accumulator for good; so would
    // a span too wide for a float, which the random rate is drawn across.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(maximum - minimum))
        return;
    m_rateMin = minimum;
    m_rateMax = maximum;
}

void ParticleSystem::Update(float dt)
{
    const std::size_t poolSize = m_pool.size();
    // Births owed this frame: dt 0.02 at rate 50 adds 1.0.
    const float added = dt * RandomFloat(m_rateMin, m_rateMax);
    std::size_t budget = 0;
    if (std::isfinite(added)) {
        m_accumulator += added;
        // Only whole births are spent: 0.7 carried plus 0.5 added makes 1.2, so one birth now and
        // 0.2 kept.
        const float whole = std::floor(m_accumulator);
        m_accumulator -= whole;
        // Capped at the pool size; a zero or negative whole gives no births.
        budget = whole > 0.0f ? static_cast<std::size_t>(std::fmin(whole, static_cast<float>(poolSize))) : 0;
    } else if (added > 0.0f) {
        // More than a float holds is more than any pool; the accumulator
        // keeps its fraction instead of becoming NaN.
        budget = poolSize;
    }

    // While recycling, both counts cover a single update only, so the end-of-run test below never
    // applies.
    if (m_recycle) {
        m_emittedCount = 0;
        m_deadCount = 0;
    } else if (m_emittedCount >= poolSize) {
        budget = 0;
        if (m_destroyIfNotRecycling && m_deadCount >= poolSize) {
            Destroy();
            return;
        }
    }

    // The emitter, and so its script, updates before this frame's births are drawn.
    if (m_emitter)
        m_emitter->Update(dt);

    const Math::Point2D p = GetPosition();
    // The first update measures no movement, so delta is zero.
    if (m_firstUpdate) {
        m_previousPosition = p;
        m_firstUpdate = false;
    }
    // The object's movement since the last update; it is added to the velocity of world-space
    // births.
    const Math::Vector2D delta = p - m_previousPosition;
    m_previousPosition = p;
    const bool local = GetUseLocalCoordinates();
    const float angle = GetRotationAngle();

    for (std::size_t i = 0; i < poolSize; ++i) {
        Particle& particle = m_pool[i];
        // Dead entries are reborn in pool order while the budget lasts.
        if (!particle.alive && budget > 0) {
            DrawParticle(particle, dt);
            // In world coordinates the emitter's local origin and direction are turned by the
            // object's angle and moved to its position; in local coordinates they stay in the
            // system's own space.
            if (!local) {
                particle.origin = Math::Rotate(particle.origin, angle) + p;
                particle.velocity = Math::Rotate(particle.velocity, angle) + delta;
            }
            particle.alive = true;
            // Only mode 1 draws a spin per birth; other modes keep the entry's stored speed, which
            // Reset sets to 0.
            if (m_direction == 1)
                particle.rotationSpeed = RandomFloat(m_spinMin, m_spinMax);
            --budget;
            ++m_emittedCount;
        }
        if (particle.alive) {
            // A newborn ages by dt in the same update it was born in.
            particle.age += dt;
            // A life that is not positive ends at once (no 0/0 when drawn).
            if (particle.age > particle.lifeTime || !(particle.lifeTime > 0.0f)) {
                particle.alive = false;
                particle.age = 0.0f;
                particle.startScale = Math::Vector2D(0.0f, 0.0f);
                particle.endScale = Math::Vector2D(0.0f, 0.0f);
                ++m_deadCount;
            } else {
                const float age = particle.age;
                // Position from the origin: p = o + v·a + g·a²/2; with v (10, 0), g (0, -10) and
                // age 1 this gives p = o + (10, -5).
                particle.position = particle.origin + particle.velocity * age + (m_gravity * 0.5f) * age * age;
                if (m_direction == 0) {
                    const Math::Vector2D v = particle.velocity + m_gravity * age;
                    // Faces along the current velocity v + g·age, in degrees.
                    particle.rotation = Math::RadToDeg(Math::Atan2(v.y, v.x));
                } else {
                    // The spin is added once per update and is not scaled by dt.
                    particle.rotation += particle.rotationSpeed;
                }
            }
        }
        // Every record is rewritten each update, dead or alive.
        UpdateParticleRecord(static_cast<unsigned int>(i));
    }

    // The base update runs after all particles have moved.
    GameObject::Update(dt);
}

void ParticleSystem::WarmUp(float seconds)
{
    // Rejects zero, negatives and NaN alike, since NaN > 0 is false.
    if (!(seconds > 0.0f))
        return;
    const float updates = seconds * 100.0f;
    // Capped at ten million steps (100,000 s of simulated time); 2.5 s gives 250 updates.
    const long count = updates > 1e7f ? 10000000L : static_cast<long>(updates);
    for (long i = 0; i < count; ++i)
        Update(0.01f);
}

void ParticleSystem::Reset()
{
    m_accumulator = 0.0f;
    m_emittedCount = 0;
    m_deadCount = 0;
    // With the first-update flag also set, the next update sees no movement.
    m_previousPosition = GetPosition();
    m_firstUpdate = true;
    for (std::size_t i = 0; i < m_pool.size(); ++i) {
        Particle& particle = m_pool[i];
        particle.age = 0.0f;
        particle.rotation = 0.0f;
        particle.alive = false;
        DrawParticle(particle, 0.0f);
        particle.rotationSpeed = 0.0f;
        UpdateParticleRecord(static_cast<unsigned int>(i));
    }
}

void ParticleSystem::Save(Core::File* file)
{
    ParticleSystemBase::Save(file);
    *file << static_cast<unsigned int>(m_pool.size());
    for (const Particle& particle : m_pool)
        WriteParticle(*file, particle);
    *file << m_gravity << m_previousPosition;
    *file << m_startColorMin << m_startColorMax << m_endColorMin << m_endColorMax;
    *file << m_startScaleMin << m_startScaleMax << m_endScaleMin << m_endScaleMax;
    // Stored between the scales and the mode, which is where Load reads it back.
    file->WriteObject(m_emitter.Get());
    *file << m_direction << m_deadCount << m_emittedCount;
    *file << m_lifeMin << m_lifeMax << m_spinMin << m_spinMax << m_speedMin << m_speedMax << m_rateMin << m_rateMax
          << m_accumulator;
    *file << m_recycle << m_destroyIfNotRecycling << m_firstUpdate;
}

void ParticleSystem::Load(Core::File* file)
{
    ParticleSystemBase::Load(file);
    std::uint32_t count = 0;
    // When ReadCount refuses the count, the load stops here and the pool and settings are left as
    // they were.
    if (!file->ReadCount(count, kParticleBytes))
        return;
    // Read into a side pool, so the live pool is replaced only after every check passes.
    std::vector<Particle> pool(count);
    for (Particle& particle : pool)
        ReadParticle(*file, particle);
    *file >> m_gravity >> m_previousPosition;
    *file >> m_startColorMin >> m_startColorMax >> m_endColorMin >> m_endColorMax;
    *file >> m_startScaleMin >> m_startScaleMax >> m_endScaleMin >> m_endScaleMax;
    m_emitter = file->ReadObjectAs<ParticleEmitter>();
    *file >> m_direction >> m_deadCount >> m_emittedCount;
    *file >> m_lifeMin >> m_lifeMax >> m_spinMin >> m_spinMax >> m_speedMin >> m_speedMax >> m_rateMin >> m_rateMax >>
        m_accumulator;
    *file >> m_recycle >> m_destroyIfNotRecycling >> m_firstUpdate;
    // Same test as SetEmissionRate, plus the accumulator: any non-finite value fails the file and
    // zeroes all three.
    if (!std::isfinite(m_rateMin) || !std::isfinite(m_rateMax) || !std::isfinite(m_rateMax - m_rateMin) ||
        !std::isfinite(m_accumulator)) {
        file->MarkFailed();
        m_rateMin = m_rateMax = m_accumulator = 0.0f;
    }
    // A null emitter after loading is replaced by the default one.
    if (!m_emitter)
        m_emitter = DefaultEmitter();
    // Entry i is drawn through record i: a pool that does not match the
    // records starts afresh, all dead, instead of writing past them.
    if (count == GetMaximumCount() && !file->Failed()) {
        m_pool.swap(pool);
    } else {
        BuildPool();
        m_emittedCount = 0;
        m_deadCount = 0;
    }
}

} // namespace Quillworks
