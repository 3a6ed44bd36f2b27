#pragma once
// Emits short-lived points from its object and moves them every frame in scaled time, headless
// too: a fizz jet, sparks, a burst, confetti. Particles live in world space, so moving the emitter
// leaves earlier ones behind. Their colour is the shared material's colour (times an optional
// tint picked per particle), so changing the material recolours every particle at once.
//
//   { "type": "ParticleSystem", "duration": 2, "looping": false, "startLifetime": 0.8,
//     "startSpeed": 9, "startSize": 0.25, "gravityModifier": 0.6, "emissionRate": 80,
//     "shape": "Cone", "coneAngle": 12, "material": "fizz", "endAlpha": 0, "endSize": 1.6 }
#include <vector>

#include "platform/content/assets.h"
#include "platform/content/schema.h"
#include "platform/render/active_list.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

// Where particles start and which way they fly: within a cone about the object's up axis, or out
// of a ball in every direction.
enum class ParticleShape { Cone, Sphere };
// How one particle is drawn: a soft glow, a solid round dot, or a flat square (confetti).
enum class ParticleLook { Soft, Dot, Square };

template <>
struct EnumNames<ParticleShape> {
  static constexpr std::array<std::string_view, 2> names{"Cone", "Sphere"};
};
template <>
struct EnumNames<ParticleLook> {
  static constexpr std::array<std::string_view, 3> names{"Soft", "Dot", "Square"};
};

// One particle as drawn this frame.
struct ParticleView {
  Vec3 position{0.0f};
  float size = 0.0f;
  Color color{1.0f};
  float spin = 0.0f;  // radians, for square looks
};

class ParticleSystem : public Component {
 public:
  static constexpr float kGravity = 9.81f;  // metres per second squared, downwards

  // Settings.
  float duration = 5.0f;  // seconds of emission in one cycle
  bool looping = true;    // start a new cycle when one ends, else stop emitting
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSpeedMultiplier = 1.0f;  // code turns these up and down; read at emission
  float startSize = 0.2f;
  float startSizeMultiplier = 1.0f;
  float gravityModifier = 0.0f;  // 1: falls like a dropped thing; negative rises
  float emissionRate = 10.0f;    // particles a second
  int burstCount = 0;            // particles emitted at once when each cycle begins
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25.0f;  // degrees from the up axis to the cone's side
  float radius = 0.1f;      // of the cone's base disc, or of the ball
  AssetRef<Material> material;
  std::vector<Color> tints;  // each particle takes one at random, times the material's colour
  float endAlpha = 0.0f;     // alpha at the end of a particle's life, times its start alpha
  float endSize = 1.0f;      // size at the end of its life, times its start size
  float spinSpeed = 0.0f;    // most turns a second, either way, for square looks
  ParticleLook look = ParticleLook::Soft;
  int maxParticles = 200;  // the most alive at once; later emissions are dropped
  bool playOnSetUp = true;

  // State.
  bool isPlaying = false;
  int particleCount = 0;

  static void describe(Schema<ParticleSystem>& s);
  void onActivate() override;
  void onDeactivate() override;
  void onSetUp() override;
  void onStep() override;
  ~ParticleSystem() override;

  // Starts a cycle from its beginning (with its burst); particles alive now keep flying.
  void Play();
  // Stops emitting; particles alive now live out their lives.
  void Stop();
  // Removes every particle at once.
  void Clear();

  // Moves the system on by `seconds`: emits, ages, removes the expired, moves the rest.
  void advance(float seconds);

  // The shared material's colour with no material named: plain white.
  Material& sharedMaterial() const;
  ParticleView particle(int index) const;
  float age(int index) const { return particles_[static_cast<std::size_t>(index)].age; }
  Vec3 velocity(int index) const { return particles_[static_cast<std::size_t>(index)].velocity; }

  // Every system whose object is active.
  static const std::vector<ParticleSystem*>& active();

 private:
  friend class ActiveList<ParticleSystem>;
  ActiveListPlace activePlace_;
  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.0f;
    float spin = 0.0f;
    float spinSpeed = 0.0f;
    int tint = -1;
  };
  void emit(int count);

  std::vector<Particle> particles_;  // the first particleCount are alive; capacity kept
  float cycleTime_ = 0.0f;
  float emissionDebt_ = 0.0f;  // fractional particles owed by the emission rate
};

}  // namespace platform
