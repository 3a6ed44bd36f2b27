#pragma once
// The physics world: every volume from its creation to its destruction, and the fixed step that
// finds which of them overlap, at the start of each frame.
//
// The step places every enabled volume of an active object and files it by its layer and by
// whether it is a trigger; each file is kept in order along world z. Files that may pair (their
// layers meet, at least one of the two holds triggers) are swept against each other: a volume is
// tested only against those whose spans along z and across x reach its own, never against one
// on its own object, and shapes are then tested exactly.
//
// Hysteresis: a pair begins when its volumes overlap (touching counts) and ends only once they
// are more than kKeepDistance apart: the straight distance for spheres and sphere-box pairs; for
// two boxes the widest gap along their 15 separating axes or along world x or z, which can read
// less than the straight distance when only corners or edges face each other, so such a pair may
// last a little longer. Touching volumes therefore never flicker.
//
// Notices: each pair of volumes is its own pair (an object with two volumes in another object's
// trigger hears two enters). A pair's notices go to every active component of both objects, the
// earlier-created volume's object first. The step finds everything first and tells afterwards:
// the pairs that ended, then the ones that began, each in the order of the creation of their two
// volumes, so seeded headless runs repeat. An object that is inactive or being destroyed hears
// nothing. A pair also ends when one of its volumes is disabled, its object is deactivated, or
// its layers stop meeting (at the next step, the partner hearing the still living object), and
// when a volume is destroyed: then at once, inside the destruction, while the object is whole;
// the survivor hears the exit and the destroyed side nothing. Components may destroy, deactivate
// and add objects and volumes from inside a notice; handles are checked again before each call.
//
// Steady frames allocate nothing: every buffer keeps its size from one step to the next.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/layer_matrix.h"
#include "platform/physics/pair_index.h"
#include "platform/physics/shapes.h"
#include "platform/scene/handle.h"

namespace platform {

class FrameLoop;
class Object;
class Volume;

class PhysicsWorld {
 public:
  // World units a pair may come apart by and go on.
  static constexpr float kKeepDistance = 0.001f;

  // Makes the step the loop's fixed physics step.
  void install(FrameLoop& loop);
  void step();

  void setLayerMatrix(const LayerMatrix& matrix) { matrix_ = matrix; }
  const LayerMatrix& layerMatrix() const { return matrix_; }

  // The two volumes are a pair now (as of the latest step and destructions since).
  bool arePaired(const Volume& a, const Volume& b) const;
  std::size_t volumeCount() const { return volumes_; }
  std::size_t pairCount() const { return pairs_.size(); }

  // What the latest step did.
  struct StepCounts {
    int placed = 0;  // volumes in the sweep
    int tested = 0;  // exact shape tests
    int began = 0;
    int ended = 0;
  };
  const StepCounts& lastStep() const { return counts_; }

  // Used by volumes: from creation to destruction.
  void add(Volume& volume);
  // `tell`: the partners of the volume's pairs hear the exit now.
  void remove(Volume& volume, bool tell);

 private:
  static constexpr std::uint8_t kNoBucket = 0xff;
  static constexpr int kBuckets = 2 * LayerMatrix::kLayers;  // by layer, and trigger or solid

  struct Slot {
    Volume* volume = nullptr;  // null: free
    const Object* object = nullptr;
    ObjectRef ref;               // the object's handle, kept so new pairs need not visit it
    std::uint64_t sequence = 0;  // the volume's creation
    int pairs = 0;
    bool isSphere = false;
  };
  // What the latest step found of a volume; its shape is in spheres_ or boxes_.
  struct Placed {
    std::uint64_t step = 0;  // the step that placed it; older: it sat out
    Reach reach{};
    const Object* object = nullptr;
    std::uint8_t bucket = kNoBucket;
    bool isSphere = false;
    // What it was placed from: while the node's pose and the volume's own shape stay, a volume
    // that sits still is not placed again.
    bool known = false;
    std::uint32_t poseVersion = 0;
    Vec3 center{0.0f}, size{0.0f};
    float radius = 0.0f;
  };
  struct SweepItem {
    float minZ, maxZ, minX, maxX;
    std::uint32_t slot;
    bool isSphere;
    const Object* object;
  };
  // Sides are ordered by the creation of their volumes: `first` is the earlier.
  struct Pair {
    std::uint64_t key;
    std::uint64_t serial;  // tells a pair from a later one of the same volumes
    std::uint64_t firstSequence, secondSequence;
    std::uint32_t firstSlot, secondSlot;
    ObjectRef first, second;
    std::uint64_t seen;  // the latest step that found it
    bool firstHeard = false, secondHeard = false;
  };
  struct Notice {
    std::uint64_t firstSequence, secondSequence;
    std::uint64_t key, serial;
    bool operator<(const Notice& o) const {
      return firstSequence != o.firstSequence ? firstSequence < o.firstSequence
                                              : secondSequence < o.secondSequence;
    }
  };

  static std::uint64_t keyOf(std::uint32_t a, std::uint32_t b);
  void place();
  void sortBuckets();
  void sweep();
  void sweepWithin(const std::vector<SweepItem>& items);
  void sweepBetween(const std::vector<SweepItem>& a, const std::vector<SweepItem>& b);
  void consider(const SweepItem& a, const SweepItem& b);
  void removePair(std::uint32_t index);
  void tellEnter(const Notice& notice);
  static void tellExit(const Pair& pair);
  static void tell(const ObjectRef& receiver, const ObjectRef& other, bool enter);

  LayerMatrix matrix_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t volumes_ = 0;

  // By slot.
  std::vector<Placed> placed_;
  std::vector<WorldSphere> spheres_;
  std::vector<WorldBox> boxes_;
  std::vector<std::uint8_t> bucketOf_;  // the bucket that holds the slot's sweep item

  // Each bucket's volumes in order along z (then by creation), kept from step to step: they
  // move little, so the order is nearly right before it is sorted.
  std::array<std::vector<SweepItem>, kBuckets> buckets_;
  std::vector<std::uint8_t> filled_;  // the buckets that hold volumes this step
  std::size_t newcomers_ = 0;         // placed volumes not yet in their bucket
  std::array<std::size_t, kBuckets> stillIn_{};  // placed where they were, in their bucket

  std::vector<Pair> pairs_;
  PairIndex pairIndex_;
  std::vector<Notice> began_, ended_;

  std::uint64_t steps_ = 0;
  std::uint64_t nextSerial_ = 1;
  bool stepping_ = false;
  StepCounts counts_;
};

// The world of this run.
PhysicsWorld& physics();

}  // namespace platform
