/*
 * Simulates particles in a pool whose first particleCount entries are the living ones. Play sizes
 * the pool and fires the first burst; each step then runs advance, which ages and moves the living
 * before it emits more, and particle() works out colour and size from age when asked. Nothing can
 * be emitted before the first Play, because emission is limited by the pool's size. Stop ends
 * emission only, so advance goes on moving what is alive.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/render/active_list.h"
#include "platform/scene/node.h"
#include "platform/scene/time.h"

namespace platform {

namespace {
ActiveList<ParticleSystem>& activeSystems() {
  static ActiveList<ParticleSystem> list;
  return list;
}

constexpr float kSlack = 1e-4f;  // rounding left over from adding up frame times

// A direction in a ball, evenly spread.
Vec3 anyDirection(Random& random) {
  const float z = random.range(-1.0f, 1.0f);
  const float around = random.range(0.0f, kTurn);
  // Slices of equal height cut equal areas from a sphere, so an even z and an even angle cover it
  // evenly. The floor at zero keeps rounding from handing the root a negative number.
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {ring * std::cos(around), ring * std::sin(around), z};
}
}  // namespace

void ParticleSystem::describe(Schema<ParticleSystem>& s) {
  s.setting("duration", &ParticleSystem::duration);
  s.setting("looping", &ParticleSystem::looping);
  s.setting("startLifetime", &ParticleSystem::startLifetime);
  s.setting("startSpeed", &ParticleSystem::startSpeed);
  s.setting("startSpeedMultiplier", &ParticleSystem::startSpeedMultiplier);
  s.setting("startSize", &ParticleSystem::startSize);
  s.setting("startSizeMultiplier", &ParticleSystem::startSizeMultiplier);
  s.setting("gravityModifier", &ParticleSystem::gravityModifier);
  s.setting("emissionRate", &ParticleSystem::emissionRate);
  s.setting("burstCount", &ParticleSystem::burstCount);
  s.setting("shape", &ParticleSystem::shape);
  s.setting("coneAngle", &ParticleSystem::coneAngle);
  s.setting("radius", &ParticleSystem::radius);
  s.setting("material", &ParticleSystem::material);
  s.setting("tints", &ParticleSystem::tints);
  s.setting("endAlpha", &ParticleSystem::endAlpha);
  s.setting("endSize", &ParticleSystem::endSize);
  s.setting("spinSpeed", &ParticleSystem::spinSpeed);
  s.setting("look", &ParticleSystem::look);
  s.setting("maxParticles", &ParticleSystem::maxParticles);
  s.setting("playOnSetUp", &ParticleSystem::playOnSetUp);
  s.state("isPlaying", &ParticleSystem::isPlaying);
  s.state("particleCount", &ParticleSystem::particleCount);
  s.operation("Play", &ParticleSystem::Play);
  s.operation("Stop", &ParticleSystem::Stop);
  s.operation("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::onActivate() { activeSystems().add(this); }
void ParticleSystem::onDeactivate() { activeSystems().remove(this); }
ParticleSystem::~ParticleSystem() { activeSystems().remove(this); }
const std::vector<ParticleSystem*>& ParticleSystem::active() { return activeSystems().items(); }

void ParticleSystem::onSetUp() {
  if (playOnSetUp) Play();
}

void ParticleSystem::onStep() { advance(time().deltaTime); }

void ParticleSystem::Play() {
  // The whole store is made once, so a playing system allocates nothing from frame to frame.
  particles_.resize(static_cast<std::size_t>(std::max(0, maxParticles)));
  // A lowered maxParticles shrinks the pool, and the count must follow or the living range would
  // run past its end. A changed limit takes effect here, at the next Play.
  particleCount = std::min(particleCount, static_cast<int>(particles_.size()));
  isPlaying = true;
  cycleTime_ = 0.0f;
  emissionDebt_ = 0.0f;
  emit(burstCount);
}

void ParticleSystem::Stop() { isPlaying = false; }

void ParticleSystem::Clear() { particleCount = 0; }

void ParticleSystem::advance(float seconds) {
  if (seconds <= 0.0f) return;
  // Age and move the living first, so the ones emitted below start where they are born.
  const Vec3 pull(0.0f, -kGravity * gravityModifier * seconds, 0.0f);
  for (int i = 0; i < particleCount;) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last living particle fills the gap, and i stays put so that this one is aged in the
      // same step. Order is not kept, so an index names the same particle only until the next
      // advance.
      p = particles_[static_cast<std::size_t>(--particleCount)];
      continue;
    }
    p.velocity += pull;
    p.position += p.velocity * seconds;
    p.spin += p.spinSpeed * seconds;
    ++i;
  }
  if (!isPlaying) return;

  float left = seconds;
  // Splits a long step at the cycle ends so that no burst is missed: with a duration of 1, a rate
  // of 10 and a step of 2.5 from a fresh looping cycle, it emits 10, a burst, 10, a burst and then
  // 5.
  while (isPlaying && left > 0.0f) {
    // The floor covers a duration lowered below the time already spent: the span is then zero and
    // the cycle ends at once.
    const float cycleLeft = std::max(0.0f, duration - cycleTime_);
    const float span = std::min(left, cycleLeft);
    emissionDebt_ += emissionRate * span;
    // A hair of slack, so ten steps of a tenth at ten a second owe ten, not nine.
    const int owed = static_cast<int>(emissionDebt_ + kSlack);
    // The fraction carries over: at 10 a second in steps of 0.06, the first step owes 0.6 and
    // emits none, the second reaches 1.2, emits one and keeps 0.2.
    emissionDebt_ -= static_cast<float>(owed);
    emit(owed);
    cycleTime_ += span;
    left -= span;
    if (cycleTime_ >= duration - kSlack) {
      // A duration of zero has to stop even when looping, since each pass would take a zero span
      // and the loop would never end.
      if (!looping || duration <= 0.0f) {
        isPlaying = false;
      } else {
        cycleTime_ = 0.0f;
        emit(burstCount);
      }
    }
  }
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  Random& random = effectsRng();
  const Mat4& toWorld = node().localToWorld();
  const Vec3 origin(toWorld[3]);
  const Quat turn = node().rotation();
  const float coneRadians = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  // Particles beyond the free room are dropped for good; advance has already taken them off the
  // debt.
  const int room = static_cast<int>(particles_.size()) - particleCount;
  for (int n = 0; n < std::min(count, room); ++n) {
    Particle& p = particles_[static_cast<std::size_t>(particleCount++)];
    Vec3 direction, start;
    if (shape == ParticleShape::Cone) {
      // Evenly over the cone's cap: the cosine of the angle from the axis is spread evenly.
      const float cosine = random.range(std::cos(coneRadians), 1.0f);
      const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
      const float around = random.range(0.0f, kTurn);
      direction = {sine * std::cos(around), cosine, sine * std::sin(around)};
      const Vec2 disc = random.insideUnitCircle() * radius;
      start = {disc.x, 0.0f, disc.y};
    } else {
      direction = anyDirection(random);
      // The start lies along the flight direction, so particles fly straight out from the centre.
      start = direction * (radius * random.value());
    }
    // The offset is turned but not scaled, so scaling the object does not widen the emitter.
    p.position = origin + turn * start;
    p.velocity = turn * direction * (startSpeed * startSpeedMultiplier);
    p.age = 0.0f;
    // The floor keeps particle() from dividing by a zero lifetime.
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize * startSizeMultiplier;
    p.spin = random.range(0.0f, kTurn);
    p.spinSpeed = random.range(-spinSpeed, spinSpeed) * kTurn;
    // Keeps an index, not a colour, so editing a tint recolours living particles too; -1 means
    // untinted.
    p.tint = tints.empty() ? -1 : random.range(0, static_cast<int>(tints.size()));
  }
}

Material& ParticleSystem::sharedMaterial() const {
  // Shared on purpose, as with mesh renderers: a change through any user reaches them all.
  return const_cast<Material&>(material ? *material.get() : defaultMaterial());
}

// The index must be below particleCount to name a living particle; it is not checked here.
ParticleView ParticleSystem::particle(int index) const {
  const Particle& p = particles_[static_cast<std::size_t>(index)];
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  Color c = sharedMaterial().color;
  // The tint list may have been shortened since emission; a particle whose tint is gone shows the
  // plain material colour.
  if (p.tint >= 0 && p.tint < static_cast<int>(tints.size()))
    c *= tints[static_cast<std::size_t>(p.tint)];
  // Fades from the start alpha: with a start alpha of 0.8 and endAlpha 0, a particle halfway
  // through its life has 0.4.
  c.a *= lerp(1.0f, endAlpha, t);
  return {p.position, p.size * lerp(1.0f, endSize, t), c, p.spin};
}

}  // namespace platform
