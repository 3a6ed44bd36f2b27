#pragma once
// The physics world: every volume from its creation to its destruction, and the fixed step that
// finds which of them overlap, at the start of each frame.
//
// The step places every enabled volume of an active object and files it by its layer and by
// whether it is a trigger; each file is kept in order along world z. Files that may pair (their
// layers meet, at least one of the two holds triggers) are swept against each other: a volume is
// tested only against those whose spans along z and across x reach its own, never against one
// on its own object, and shapes are then tested exactly. Two files whose volumes all stand where
// they stood at the step before are not swept again: they find what they found then.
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
// Groups (VolumeGroup): the volumes beneath a group's object are bounded together. The bound
// comes from their local poses under the group's object and that object's world pose, widened
// by what rounding may leave between the two; it takes a member's place in the sweep, and a
// member is placed and tested on its own only against a volume (or another group's bound) that
// reaches the bound. Every pair a member would be in without the group is found, so pairs and
// notices are as without it.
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
class Node;
class SphereVolume;
class Volume;
class VolumeGroup;

class PhysicsWorld {
 public:
  // World units a pair may come apart by and go on.
  static constexpr float kKeepDistance = 0.001f;

  // Makes the step the loop's fixed physics step.
  void install(FrameLoop& loop);
  void step();

  void setLayerMatrix(const LayerMatrix& matrix);
  const LayerMatrix& layerMatrix() const { return matrix_; }

  // The two volumes are a pair now (as of the latest step and destructions since).
  bool arePaired(const Volume& a, const Volume& b) const;
  std::size_t volumeCount() const { return volumes_; }
  std::size_t pairCount() const { return pairs_.size(); }

  // What the latest step did.
  struct StepCounts {
    int placed = 0;  // volumes in the sweep
    // Exact shape tests a full sweep makes. Two still files are not swept again: they count the
    // tests their sweep made at the step before, whose results they keep.
    int tested = 0;
    int began = 0;
    int ended = 0;
  };
  const StepCounts& lastStep() const { return counts_; }

  // Used by volumes: from creation to destruction.
  void add(Volume& volume);
  // `tell`: the partners of the volume's pairs hear the exit now.
  void remove(Volume& volume, bool tell);
  // Used by volume groups: from creation to destruction.
  void addGroup(VolumeGroup& group);
  void removeGroup(VolumeGroup& group);

 private:
  static constexpr std::uint8_t kNoBucket = 0xff;
  static constexpr std::uint32_t kNoGroup = 0xffffffffu;
  static constexpr int kBuckets = 2 * LayerMatrix::kLayers;  // by layer, and trigger or solid

  struct Slot {
    Volume* volume = nullptr;  // null: free
    const Object* object = nullptr;
    ObjectRef ref;               // the object's handle, kept so new pairs need not visit it
    std::uint64_t sequence = 0;  // the volume's creation
    int pairs = 0;
    bool isSphere = false;
    std::uint32_t group = kNoGroup;  // a sphere's nearest group above its object
    std::uint32_t member = 0;        // and its place among the group's members
  };
  // A member: its sphere carried up its node's local pose and those of the parents below the
  // group's object (its links), kept while none of them changes.
  struct Member {
    std::uint32_t slot = 0;
    const SphereVolume* volume = nullptr;
    const Object* object = nullptr;
    const Node* node = nullptr;
    std::uint32_t firstLink = 0, endLink = 0;
    bool known = false;
    std::uint32_t shiftVersion = 0;  // its own node's: its turn does not move the sphere's bound
    Vec3 ownCenter{0.0f};
    float ownRadius = 0.0f;
    Vec3 center{0.0f};  // under the group's object
    float radius = 0.0f;
    bool wasIn = false;  // in the bound as last gathered, in this bucket
    std::uint8_t bucket = kNoBucket;
    // Its volume's settings as the group's latest full look found them, and whether it stood
    // alone then (in aloneBucket).
    Vec3 seenCenter{0.0f};
    float seenRadius = 0.0f;
    bool seenEnabled = false, seenTrigger = false;
    bool alone = false;
    std::uint8_t aloneBucket = kNoBucket;
  };
  struct Link {
    const Node* node;
    std::uint32_t version;  // its local version when last carried through
  };
  struct Group {
    const Object* root = nullptr;  // null: free
    std::vector<Member> members;   // in slot order
    std::vector<Link> links;
    bool changed = true;  // a member moved under it, came or went: its bounds are gathered again
    std::size_t in = 0, inBefore = 0;  // members in the bound this step and the one before
    // Its members' nodes, the nodes between them and its object, and their objects are watched
    // (Node::watch): while the watched version is the one of its latest full look, and its
    // volumes' settings are as that look saw them, every member is where it was.
    bool settled = false;
    std::uint64_t watched = 0;
    bool anyAlone = false;
  };
  // A group's members in one bucket: where their centres lie under the group's object (a box)
  // and their largest radius there, and the world span that bounds them this step.
  struct GroupBound {
    std::uint32_t group = kNoGroup;
    std::uint8_t bucket = kNoBucket;
    std::uint64_t step = 0;  // the step it stands in the sweep; older: not in it
    Vec3 low{0.0f}, high{0.0f};
    float radius = 0.0f;
    Reach reach{};
    std::vector<std::uint32_t> members;  // slots, in slot order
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
    std::uint64_t tried = 0;  // a group member: the step that last looked at placing it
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
  // Two buckets that may pair (or one that meets itself), as the latest sweep of them found them:
  // while every volume of both stands where it stood at the step before, a sweep would test the
  // same shapes and find the same pairs, so it is not run again; the pairs are marked seen.
  struct BucketSweep {
    std::uint8_t a = 0, b = 0;
    std::uint64_t step = 0;  // the step that swept them or found them as they were; 0: none
    int tested = 0;
    std::vector<std::uint64_t> found;  // the pairs it found, by key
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
  void findGroups();
  bool keptFrom(Placed& p, std::uint8_t bucket) const;
  bool placeVolume(std::uint32_t s, std::uint8_t bucket, bool& moved);
  void place();
  void placeAlone(std::uint32_t s, std::uint8_t bucket);
  void gather(Group& group);
  static bool settingsAsSeen(const Group& group);
  bool standsAlone(const SphereVolume& volume, const Object& object) const;
  void carryUp(Group& group, Member& member) const;
  GroupBound& boundOf(std::uint32_t group, std::uint8_t bucket);
  void gatherBounds(std::uint32_t group);
  void boundGroups();
  bool mayPair(std::uint8_t a, std::uint8_t b) const;
  bool placeMember(std::uint32_t s, std::uint8_t bucket, SweepItem& item);
  void sweepGroups();
  void openAgainst(const GroupBound& group, const SweepItem& other, bool groupFirst);
  void openAgainst(const GroupBound& a, const GroupBound& b);
  void sortBuckets();
  void sweep();
  void listSweeps();
  bool findAsBefore(BucketSweep& swept);
  void sweepWithin(const std::vector<SweepItem>& items);
  void sweepBetween(const std::vector<SweepItem>& a, const std::vector<SweepItem>& b);
  void consider(const SweepItem& a, const SweepItem& b);
  void removePair(std::uint32_t index);
  void tellEnter(const Notice& notice);
  static void tellExit(const Pair& pair);
  static void tell(const ObjectRef& receiver, const ObjectRef& other, bool enter);

  LayerMatrix matrix_;
  std::uint32_t selfMeeting_ = ~0u;  // bit l: layer l meets itself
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
  std::uint64_t still_ = 0;  // bit b: bucket b holds what it held at the step before, unmoved

  std::vector<BucketSweep> sweeps_;     // the first sweepCount_: this step's, in sweep order
  std::size_t sweepCount_ = 0;
  std::vector<std::uint8_t> listedFor_;  // the filled buckets they were listed for
  bool sweepsStale_ = true;              // listed before the layer matrix changed
  BucketSweep* recording_ = nullptr;     // the sweep that consider() runs in

  std::vector<Group> groups_;
  std::vector<GroupBound> bounds_;  // kept from step to step, one per group and bucket met
  bool groupsFound_ = false;        // every volume's group is known
  std::vector<std::uint32_t> alone_;  // the slots of volumes in no group, in slot order
  std::uint64_t groupsHierarchy_ = 0;  // the hierarchy version they were found in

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
