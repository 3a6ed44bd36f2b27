#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/physics/volume.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// Past this many volumes new to a bucket a full sort beats moving each into place.
constexpr std::size_t kInsertionLimit = 32;
// A group's bound is widened by this share of its coordinates' size: its members' world poses
// are multiplied out in another order than the bound, and floats round each differently by a
// few units in the last place (this is some eighty).
constexpr float kGroupSlack = 1e-5f;

std::uint8_t bucketOf(int layer, bool trigger) {
  return static_cast<std::uint8_t>(layer * 2 + (trigger ? 1 : 0));
}
int layerOf(std::uint8_t bucket) { return bucket / 2; }
bool holdsTriggers(std::uint8_t bucket) { return bucket % 2 == 1; }

std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace

PhysicsWorld& physics() {
  static PhysicsWorld world;
  return world;
}

void PhysicsWorld::install(FrameLoop& loop) {
  loop.setFixedStep([this] { step(); });
}

void PhysicsWorld::setLayerMatrix(const LayerMatrix& matrix) {
  matrix_ = matrix;
  selfMeeting_ = 0;
  for (int layer = 0; layer < LayerMatrix::kLayers; ++layer)
    if (matrix_.meets(layer, layer)) selfMeeting_ |= 1u << layer;
  for (Group& g : groups_) g.settled = false;  // which members stand alone may change
  sweepsStale_ = true;
}

std::uint64_t PhysicsWorld::keyOf(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t{a} << 32) | b;
}

void PhysicsWorld::add(Volume& volume) {
  if (volume.worldSlot_ != Volume::kNoSlot) return;
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    placed_.emplace_back();
    spheres_.emplace_back();
    boxes_.emplace_back();
    bucketOf_.push_back(kNoBucket);
  }
  slots_[slot] = {&volume,          &volume.object(), ObjectRef(&volume.object()),
                  volume.sequence(), 0,                volume.isSphere(),
                  kNoGroup,          0};
  placed_[slot].step = 0;
  placed_[slot].tried = 0;
  placed_[slot].known = false;
  groupsFound_ = false;
  volume.worldSlot_ = slot;
  volume.touching = 0;
  ++volumes_;
}

void PhysicsWorld::remove(Volume& volume, bool tell) {
  const std::uint32_t slot = volume.worldSlot_;
  if (slot == Volume::kNoSlot) return;
  std::vector<Pair> ending;
  if (slots_[slot].pairs > 0) {
    for (std::uint32_t i = 0; i < pairs_.size();) {
      if (pairs_[i].firstSlot == slot || pairs_[i].secondSlot == slot) {
        ending.push_back(pairs_[i]);
        removePair(i);
      } else {
        ++i;
      }
    }
  }
  slots_[slot] = {};
  freeSlots_.push_back(slot);
  groupsFound_ = false;
  volume.worldSlot_ = Volume::kNoSlot;
  --volumes_;
  if (!tell) return;
  std::sort(ending.begin(), ending.end(), [](const Pair& a, const Pair& b) {
    return a.firstSequence != b.firstSequence ? a.firstSequence < b.firstSequence
                                              : a.secondSequence < b.secondSequence;
  });
  for (const Pair& p : ending) tellExit(p);
}

void PhysicsWorld::addGroup(VolumeGroup& group) {
  if (group.worldSlot_ != VolumeGroup::kNoSlot) return;
  std::uint32_t index = 0;
  while (index < groups_.size() && groups_[index].root) ++index;
  if (index == groups_.size()) groups_.emplace_back();
  groups_[index].root = &group.object();
  group.worldSlot_ = index;
  groupsFound_ = false;
}

void PhysicsWorld::removeGroup(VolumeGroup& group) {
  if (group.worldSlot_ == VolumeGroup::kNoSlot) return;
  groups_[group.worldSlot_].root = nullptr;
  group.worldSlot_ = VolumeGroup::kNoSlot;
  groupsFound_ = false;
}

bool PhysicsWorld::arePaired(const Volume& a, const Volume& b) const {
  if (a.worldSlot_ == Volume::kNoSlot || b.worldSlot_ == Volume::kNoSlot) return false;
  return pairIndex_.find(keyOf(a.worldSlot_, b.worldSlot_)) != PairIndex::kNone;
}

void PhysicsWorld::removePair(std::uint32_t index) {
  const Pair& p = pairs_[index];
  const bool told = p.firstHeard || p.secondHeard;
  for (const std::uint32_t s : {p.firstSlot, p.secondSlot}) {
    --slots_[s].pairs;
    if (told) --slots_[s].volume->touching;
  }
  pairIndex_.erase(p.key);
  if (index + 1 != pairs_.size()) {
    pairs_[index] = pairs_.back();
    pairIndex_.update(pairs_[index].key, index);
  }
  pairs_.pop_back();
}

void PhysicsWorld::step() {
  if (stepping_) return;  // a notice cannot run a step inside the step
  stepping_ = true;
  ++steps_;
  counts_ = {};
  place();
  sortBuckets();
  sweep();
  for (const Pair& p : pairs_)
    if (p.seen != steps_) ended_.push_back({p.firstSequence, p.secondSequence, p.key, p.serial});
  counts_.ended = static_cast<int>(ended_.size());

  // Everything is known; now tell. Notices may change the scene and the world: each is looked
  // up again by key and serial before it is told.
  std::sort(ended_.begin(), ended_.end());
  std::sort(began_.begin(), began_.end());
  struct Done {
    PhysicsWorld& world;
    ~Done() {
      world.ended_.clear();
      world.began_.clear();
      world.stepping_ = false;
    }
  } done{*this};
  for (const Notice& n : ended_) {
    const std::uint32_t index = pairIndex_.find(n.key);
    if (index == PairIndex::kNone || pairs_[index].serial != n.serial) continue;
    const Pair p = pairs_[index];
    removePair(index);
    tellExit(p);
  }
  for (const Notice& n : began_) tellEnter(n);
}

void PhysicsWorld::findGroups() {
  // A sphere belongs to the nearest group above it; only volumes and groups that come and go
  // (which clear groupsFound_) and nodes put under other parents change that.
  if (groupsFound_ && groupsHierarchy_ == Node::hierarchyVersion()) return;
  groupsFound_ = true;
  groupsHierarchy_ = Node::hierarchyVersion();
  for (Group& g : groups_) {
    g.members.clear();
    g.links.clear();
    g.changed = true;
    g.settled = false;
  }
  alone_.clear();
  const bool any = std::any_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.root; });
  for (std::uint32_t s = 0; s < slots_.size(); ++s) {
    Slot& slot = slots_[s];
    slot.group = kNoGroup;
    if (!slot.volume) continue;
    if (!any || !slot.isSphere) {
      alone_.push_back(s);
      continue;
    }
    const Node* top = slot.object->node().parent();
    for (; top && slot.group == kNoGroup; top = top->parent())
      for (std::uint32_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].root == &top->object()) {
          slot.group = g;
          break;
        }
    if (slot.group == kNoGroup) {
      alone_.push_back(s);
      continue;
    }
    Group& g = groups_[slot.group];
    slot.member = static_cast<std::uint32_t>(g.members.size());
    Member m;
    m.slot = s;
    m.volume = static_cast<const SphereVolume*>(slot.volume);
    m.object = slot.object;
    m.node = &slot.object->node();
    m.node->watch(false);  // its own turn does not move its bound
    m.firstLink = static_cast<std::uint32_t>(g.links.size());
    for (const Node* n = slot.object->node().parent(); &n->object() != g.root; n = n->parent()) {
      n->watch(true);
      g.links.push_back({n, 0});
    }
    m.endLink = static_cast<std::uint32_t>(g.links.size());
    g.members.push_back(m);
  }
}

bool PhysicsWorld::mayPair(std::uint8_t a, std::uint8_t b) const {
  return (holdsTriggers(a) || holdsTriggers(b)) && matrix_.meets(layerOf(a), layerOf(b));
}

// A volume placed at the latest step, in this bucket, that sits as it was stands in this step as
// it stood there: only its step moves on.
[[gnu::always_inline]] inline bool PhysicsWorld::keptFrom(Placed& p, std::uint8_t bucket) const {
  if (p.step + 1 != steps_ || p.bucket != bucket) return false;
  p.step = steps_;
  return true;
}

// Inlined: it runs for every volume at every step.
[[gnu::always_inline]] inline bool PhysicsWorld::placeVolume(std::uint32_t s, std::uint8_t bucket, bool& moved) {
  const Slot& slot = slots_[s];
  const Volume* v = slot.volume;
  const Object& o = *slot.object;
  const Node& n = o.node();
  Placed& p = placed_[s];
  const std::uint32_t pose = n.poseVersion();
  moved = !p.known || p.poseVersion != pose;
  // By kind, without a call through the volume.
  if (slot.isSphere) {
    const auto& sphere = static_cast<const SphereVolume&>(*v);
    if (!moved && p.center == sphere.center && p.radius == sphere.radius && keptFrom(p, bucket))
      return true;
    if (moved || p.center != sphere.center || p.radius != sphere.radius) {
      p.reach = placeSphere(n.localToWorld(), sphere.center, sphere.radius, spheres_[s]);
      p.center = sphere.center;
      p.radius = sphere.radius;
      moved = true;
    }
  } else {
    const auto& box = static_cast<const BoxVolume&>(*v);
    if (!moved && p.center == box.center && p.size == box.size && keptFrom(p, bucket)) return true;
    if (moved || p.center != box.center || p.size != box.size) {
      p.reach = placeBox(n.localToWorld(), n.rotation(), n.worldScale(), box.center, box.size,
                         boxes_[s]);
      p.center = box.center;
      p.size = box.size;
      moved = true;
    }
  }
  p.known = true;
  p.poseVersion = pose;
  // A pose gone to infinity or NaN would spoil the order; such a volume sits out.
  if (!std::isfinite(p.reach.minZ) || !std::isfinite(p.reach.maxZ)) return false;
  p.step = steps_;
  p.object = &o;
  p.isSphere = slot.isSphere;
  p.bucket = bucket;
  return true;
}

[[gnu::always_inline]] inline void PhysicsWorld::placeAlone(std::uint32_t s, std::uint8_t bucket) {
  bool moved = false;
  if (!placeVolume(s, bucket, moved)) return;
  if (bucketOf_[s] != bucket)
    ++newcomers_;
  else if (!moved)
    ++stillIn_[bucket];
  ++counts_.placed;
}

void PhysicsWorld::place() {
  newcomers_ = 0;
  stillIn_.fill(0);
  findGroups();
  for (const std::uint32_t s : alone_) {
    const Slot& slot = slots_[s];
    const Volume* v = slot.volume;
    if (!v->enabled) continue;
    const Object& o = *slot.object;
    if (!o.activeInHierarchy() || o.isBeingDestroyed()) continue;
    placeAlone(s, bucketOf(o.layer(), v->isTrigger));
  }
  for (Group& g : groups_)
    if (g.root) gather(g);
  boundGroups();
}

// Spheres on a trigger layer that meets itself may pair with each other: each stands alone.
bool PhysicsWorld::standsAlone(const SphereVolume& v, const Object& o) const {
  return v.isTrigger && ((selfMeeting_ >> o.layer()) & 1u);
}

bool PhysicsWorld::settingsAsSeen(const Group& g) {
  // By their bits, as the full look compares them.
  for (const Member& m : g.members) {
    const SphereVolume& v = *m.volume;
    if (v.enabled != m.seenEnabled || v.isTrigger != m.seenTrigger ||
        ((bitsOf(v.center.x) ^ bitsOf(m.seenCenter.x)) |
         (bitsOf(v.center.y) ^ bitsOf(m.seenCenter.y)) |
         (bitsOf(v.center.z) ^ bitsOf(m.seenCenter.z)) |
         (bitsOf(v.radius) ^ bitsOf(m.seenRadius))) != 0)
      return false;
  }
  return true;
}

void PhysicsWorld::gather(Group& g) {
  // Nothing watched changed and no volume's settings: every member is in or out of the bound,
  // and in its bucket, as the latest full look found it.
  if (g.settled && g.watched == Node::watchedVersion() && settingsAsSeen(g)) {
    if (g.anyAlone)
      for (const Member& m : g.members)
        if (m.alone) placeAlone(m.slot, m.aloneBucket);
    g.in = g.inBefore;
    return;
  }
  // The full look: a member that stays as it was costs this look and nothing else.
  g.anyAlone = false;
  for (Member& m : g.members) {
    const SphereVolume& v = *m.volume;
    const Object& o = *m.object;
    m.seenCenter = v.center;
    m.seenRadius = v.radius;
    m.seenEnabled = v.enabled;
    m.seenTrigger = v.isTrigger;
    m.alone = false;
    if (!v.enabled || !o.activeInHierarchy() || o.isBeingDestroyed()) continue;
    const std::uint8_t bucket = bucketOf(o.layer(), v.isTrigger);
    if (standsAlone(v, o)) {
      m.alone = true;
      m.aloneBucket = bucket;
      g.anyAlone = true;
      placeAlone(m.slot, bucket);
      continue;
    }
    // By their bits: the same bits are the same sphere (a zero's sign changed carries it
    // again, which costs nothing but the carrying).
    bool same = m.known && m.shiftVersion == m.node->shiftVersion() &&
                std::memcmp(&m.ownCenter, &v.center, sizeof(Vec3)) == 0 &&
                std::memcmp(&m.ownRadius, &v.radius, sizeof(float)) == 0;
    for (std::uint32_t k = m.firstLink; same && k < m.endLink; ++k)
      same = g.links[k].node->localVersion() == g.links[k].version;
    if (!same) carryUp(g, m);
    // Come into the bound, or moved to another bucket; one that went shows in the count.
    if (!m.wasIn || m.bucket != bucket) {
      g.changed = true;
      m.wasIn = true;
      m.bucket = bucket;
    }
    ++g.in;
  }
  g.settled = true;
  g.watched = Node::watchedVersion();
}

void PhysicsWorld::carryUp(Group& g, Member& m) const {
  // About its own node's position, the sphere lies within its centre's distance, however the
  // node turns; each parent's turn keeps a length and its scale grows it by its largest axis.
  const SphereVolume& sphere = *m.volume;
  const Node& own = *m.node;
  const auto largest = [](const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
  };
  Vec3 center = own.localPosition();
  float radius = glm::length(own.localScale() * sphere.center) +
                 std::abs(sphere.radius) * largest(own.localScale());
  for (std::uint32_t k = m.firstLink; k < m.endLink; ++k) {
    const Node& n = *g.links[k].node;
    center = n.toParentFrame(center);
    radius *= largest(n.localScale());
    g.links[k].version = n.localVersion();
  }
  m.known = true;
  m.shiftVersion = own.shiftVersion();
  m.ownCenter = sphere.center;
  m.ownRadius = sphere.radius;
  m.center = center;
  m.radius = radius;
  g.changed = true;
}

PhysicsWorld::GroupBound& PhysicsWorld::boundOf(std::uint32_t group, std::uint8_t bucket) {
  for (GroupBound& b : bounds_)
    if (b.group == group && b.bucket == bucket) return b;
  bounds_.emplace_back();
  bounds_.back().group = group;
  bounds_.back().bucket = bucket;
  return bounds_.back();
}

void PhysicsWorld::gatherBounds(std::uint32_t group) {
  for (GroupBound& b : bounds_)
    if (b.group == group) b.members.clear();
  for (Member& m : groups_[group].members) {
    // In the bound this step: as gather found (it brought the bucket up to date).
    const SphereVolume& v = *m.volume;
    const Object& o = *m.object;
    m.wasIn = v.enabled && o.activeInHierarchy() && !o.isBeingDestroyed() && !standsAlone(v, o);
    if (!m.wasIn) continue;
    GroupBound& b = boundOf(group, m.bucket);
    if (b.members.empty()) {
      b.low = b.high = m.center;
      b.radius = m.radius;
    } else {
      b.low = glm::min(b.low, m.center);
      b.high = glm::max(b.high, m.center);
      b.radius = std::max(b.radius, m.radius);
    }
    b.members.push_back(m.slot);
  }
}

void PhysicsWorld::boundGroups() {
  for (std::uint32_t g = 0; g < groups_.size(); ++g) {
    Group& group = groups_[g];
    if (!group.root) continue;
    if (group.in != group.inBefore) group.changed = true;  // some member went
    group.inBefore = group.in;
    group.in = 0;
    if (!group.changed) continue;
    group.changed = false;
    gatherBounds(g);
  }
  for (GroupBound& b : bounds_) {
    if (b.members.empty() || !groups_[b.group].root) continue;
    b.step = steps_;
    // The box of the centres turned into the world, widened by the largest radius there: no
    // turn or scale of the group's object stretches a length by more than its entries' norm.
    const Mat4& m = groups_[b.group].root->node().localToWorld();
    const Vec3 mid = (b.low + b.high) * 0.5f;
    const Vec3 half = (b.high - b.low) * 0.5f;
    const glm::vec4 at = m * glm::vec4(mid, 1.0f);
    float norm = 0.0f;
    for (int c = 0; c < 3; ++c) norm += glm::dot(Vec3(m[c]), Vec3(m[c]));
    const float radius = b.radius * std::sqrt(norm);
    const float x = std::abs(m[0].x) * half.x + std::abs(m[1].x) * half.y +
                    std::abs(m[2].x) * half.z + radius;
    const float z = std::abs(m[0].z) * half.x + std::abs(m[1].z) * half.y +
                    std::abs(m[2].z) * half.z + radius;
    const float slack = kGroupSlack * (std::abs(at.x) + std::abs(at.z) + x + z + 1.0f);
    b.reach = {at.x - x - slack, at.x + x + slack, at.z - z - slack, at.z + z + slack};
    if (std::isfinite(b.reach.minX) && std::isfinite(b.reach.maxX) &&
        std::isfinite(b.reach.minZ) && std::isfinite(b.reach.maxZ))
      continue;
    // No finite bound: its members are placed one by one, as without the group.
    b.step = 0;
    for (const std::uint32_t s : b.members) {
      bool moved = false;
      if (!placeVolume(s, b.bucket, moved)) continue;
      if (bucketOf_[s] != b.bucket)
        ++newcomers_;
      else if (!moved)
        ++stillIn_[b.bucket];
      ++counts_.placed;
    }
  }
}

void PhysicsWorld::sortBuckets() {
  const auto before = [this](const SweepItem& a, const SweepItem& b) {
    return a.minZ != b.minZ ? a.minZ < b.minZ : slots_[a.slot].sequence < slots_[b.slot].sequence;
  };
  // Each bucket keeps the volumes still placed in it, brought up to date and moved into place
  // as they come (they move little between steps, so few move far). Only the buckets filled at
  // the latest step hold any: the others are passed over without a look.
  static_assert(kBuckets <= 64, "the filled buckets are a mask of 64 bits");
  std::uint64_t holding = 0;
  still_ = 0;
  for (const std::uint8_t b : filled_) {
    std::vector<SweepItem>& items = buckets_[b];
    // Every volume in it placed again, where it was: the bucket is as it was.
    if (stillIn_[b] == items.size()) {
      holding |= std::uint64_t{1} << b;
      still_ |= std::uint64_t{1} << b;
      continue;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::uint32_t slot = items[i].slot;
      const Placed& p = placed_[slot];
      if (p.step != steps_ || p.bucket != b) {
        bucketOf_[slot] = kNoBucket;
        continue;
      }
      const SweepItem item{p.reach.minZ, p.reach.maxZ, p.reach.minX, p.reach.maxX,
                           slot,         p.isSphere,   p.object};
      std::size_t j = kept++;
      for (; j > 0 && before(item, items[j - 1]); --j) items[j] = items[j - 1];
      items[j] = item;
    }
    items.resize(kept);
    if (kept > 0) holding |= std::uint64_t{1} << b;
  }
  // Then those new to a bucket: just created, enabled or activated, or moved to its layer or
  // kind.
  if (newcomers_ > 0) {
    std::array<std::size_t, kBuckets> firstNew;
    for (std::size_t b = 0; b < buckets_.size(); ++b) firstNew[b] = buckets_[b].size();
    for (std::uint32_t s = 0; s < slots_.size(); ++s) {
      const Placed& p = placed_[s];
      if (p.step != steps_ || bucketOf_[s] == p.bucket) continue;
      buckets_[p.bucket].push_back(
          {p.reach.minZ, p.reach.maxZ, p.reach.minX, p.reach.maxX, s, p.isSphere, p.object});
      bucketOf_[s] = p.bucket;
      holding |= std::uint64_t{1} << p.bucket;
      still_ &= ~(std::uint64_t{1} << p.bucket);
    }
    for (std::size_t b = 0; b < buckets_.size(); ++b) {
      std::vector<SweepItem>& items = buckets_[b];
      if (items.size() - firstNew[b] > kInsertionLimit) {
        std::sort(items.begin(), items.end(), before);
        continue;
      }
      for (std::size_t i = firstNew[b]; i < items.size(); ++i) {
        const SweepItem item = items[i];
        std::size_t j = i;
        for (; j > 0 && before(item, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = item;
      }
    }
  }
  filled_.clear();
  for (; holding != 0; holding &= holding - 1)
    filled_.push_back(static_cast<std::uint8_t>(std::countr_zero(holding)));
}

// Every two buckets that may pair: their layers meet and one of them holds triggers. Listed again
// only when other buckets hold volumes or the layers meet otherwise; the entries (and what they
// hold) are kept for the next list.
void PhysicsWorld::listSweeps() {
  if (!sweepsStale_ && listedFor_ == filled_) return;
  sweepsStale_ = false;
  listedFor_ = filled_;
  sweepCount_ = 0;
  for (std::size_t i = 0; i < filled_.size(); ++i) {
    for (std::size_t j = i; j < filled_.size(); ++j) {
      if (!mayPair(filled_[i], filled_[j])) continue;
      if (sweepCount_ == sweeps_.size()) sweeps_.emplace_back();
      BucketSweep& swept = sweeps_[sweepCount_++];
      swept.a = filled_[i];
      swept.b = filled_[j];
      swept.step = 0;
    }
  }
}

// Two buckets swept at the step before, each holding what it held then where it stood: the same
// shapes are tested and the same pairs found, none begun (a pair they overlap in began then).
bool PhysicsWorld::findAsBefore(BucketSweep& swept) {
  const std::uint64_t both = (std::uint64_t{1} << swept.a) | (std::uint64_t{1} << swept.b);
  if (swept.step == 0 || swept.step + 1 != steps_ || (still_ & both) != both) return false;
  for (const std::uint64_t key : swept.found)
    if (pairIndex_.find(key) == PairIndex::kNone) return false;
  for (const std::uint64_t key : swept.found) pairs_[pairIndex_.find(key)].seen = steps_;
  counts_.tested += swept.tested;
  swept.step = steps_;
  return true;
}

void PhysicsWorld::sweep() {
  listSweeps();
  for (std::size_t k = 0; k < sweepCount_; ++k) {
    BucketSweep& swept = sweeps_[k];
    if (findAsBefore(swept)) continue;
    swept.found.clear();
    const int testedBefore = counts_.tested;
    recording_ = &swept;
    if (swept.a == swept.b)
      sweepWithin(buckets_[swept.a]);
    else
      sweepBetween(buckets_[swept.a], buckets_[swept.b]);
    recording_ = nullptr;
    swept.tested = counts_.tested - testedBefore;
    swept.step = steps_;
  }
  sweepGroups();
}

namespace {

// Spans across x that miss, or one object's own volumes: passed over before anything is looked
// up, in the sweep's own loop, since most of what the sweep meets ends here.
bool passOver(float minXa, float maxXa, const void* objectA, float minXb, float maxXb,
              const void* objectB) {
  return (minXa > maxXb + PhysicsWorld::kKeepDistance) |
         (minXb > maxXa + PhysicsWorld::kKeepDistance) | (objectA == objectB);
}

}  // namespace

namespace {

bool spansMiss(float minA, float maxA, float minB, float maxB) {
  return minA > maxB + PhysicsWorld::kKeepDistance || minB > maxA + PhysicsWorld::kKeepDistance;
}

}  // namespace

void PhysicsWorld::sweepGroups() {
  // Each group's bound against the volumes of the buckets it may pair with, and against the
  // other groups' bounds; what reaches it is tested against each member.
  for (std::size_t g = 0; g < bounds_.size(); ++g) {
    const GroupBound& group = bounds_[g];
    if (group.step != steps_) continue;
    const Reach& r = group.reach;
    for (const std::uint8_t b : filled_) {
      if (!mayPair(group.bucket, b)) continue;
      for (const SweepItem& item : buckets_[b]) {
        if (item.minZ > r.maxZ + kKeepDistance) break;  // in order along z: none further on
        if (spansMiss(r.minZ, r.maxZ, item.minZ, item.maxZ) ||
            spansMiss(r.minX, r.maxX, item.minX, item.maxX))
          continue;
        openAgainst(group, item, group.bucket < b);
      }
    }
    for (std::size_t h = g + 1; h < bounds_.size(); ++h) {
      const GroupBound& other = bounds_[h];
      if (other.step != steps_ || !mayPair(group.bucket, other.bucket)) continue;
      if (spansMiss(r.minZ, r.maxZ, other.reach.minZ, other.reach.maxZ) ||
          spansMiss(r.minX, r.maxX, other.reach.minX, other.reach.maxX))
        continue;
      openAgainst(group, other);
    }
  }
}

bool PhysicsWorld::placeMember(std::uint32_t s, std::uint8_t bucket, SweepItem& item) {
  // Once a step, whichever volume or group first reaches it.
  Placed& p = placed_[s];
  if (p.tried != steps_) {
    p.tried = steps_;
    bool moved = false;
    if (placeVolume(s, bucket, moved)) ++counts_.placed;
  }
  if (p.step != steps_) return false;
  item = {p.reach.minZ, p.reach.maxZ, p.reach.minX, p.reach.maxX, s, p.isSphere, p.object};
  return true;
}

void PhysicsWorld::openAgainst(const GroupBound& group, const SweepItem& other, bool groupFirst) {
  for (const std::uint32_t s : group.members) {
    SweepItem member;
    if (!placeMember(s, group.bucket, member)) continue;
    if (spansMiss(member.minZ, member.maxZ, other.minZ, other.maxZ) ||
        passOver(member.minX, member.maxX, member.object, other.minX, other.maxX, other.object))
      continue;
    if (groupFirst)
      consider(member, other);
    else
      consider(other, member);
  }
}

void PhysicsWorld::openAgainst(const GroupBound& a, const GroupBound& b) {
  for (const std::uint32_t s : a.members) {
    SweepItem member;
    if (placeMember(s, a.bucket, member)) openAgainst(b, member, b.bucket < a.bucket);
  }
}

void PhysicsWorld::sweepWithin(const std::vector<SweepItem>& items) {
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    const SweepItem& a = items[i];
    const float reach = a.maxZ + kKeepDistance;
    for (std::size_t k = i + 1; k < n && items[k].minZ <= reach; ++k) {
      const SweepItem& b = items[k];
      if (!passOver(a.minX, a.maxX, a.object, b.minX, b.maxX, b.object)) consider(a, b);
    }
  }
}

void PhysicsWorld::sweepBetween(const std::vector<SweepItem>& a, const std::vector<SweepItem>& b) {
  // Whichever of the two comes next along z is tested against the other bucket's volumes that
  // start before it ends; each pair is found once, by the one that starts first. Pairs are
  // always handed on in the buckets' order, so the shape tests see their kinds in one order.
  std::size_t i = 0, j = 0;
  const std::size_t na = a.size(), nb = b.size();
  while (i < na && j < nb) {
    if (a[i].minZ <= b[j].minZ) {
      const SweepItem& x = a[i];
      const float reach = x.maxZ + kKeepDistance;
      for (std::size_t k = j; k < nb && b[k].minZ <= reach; ++k)
        if (!passOver(x.minX, x.maxX, x.object, b[k].minX, b[k].maxX, b[k].object))
          consider(x, b[k]);
      ++i;
    } else {
      const SweepItem& y = b[j];
      const float reach = y.maxZ + kKeepDistance;
      for (std::size_t k = i; k < na && a[k].minZ <= reach; ++k)
        if (!passOver(a[k].minX, a[k].maxX, a[k].object, y.minX, y.maxX, y.object))
          consider(a[k], y);
      ++j;
    }
  }
}

void PhysicsWorld::consider(const SweepItem& itemA, const SweepItem& itemB) {
  ++counts_.tested;
  const auto overlap = [&](float margin) {
    const std::uint32_t a = itemA.slot, b = itemB.slot;
    if (itemA.isSphere)
      return itemB.isSphere ? overlaps(spheres_[a], spheres_[b], margin)
                            : overlaps(spheres_[a], boxes_[b], margin);
    return itemB.isSphere ? overlaps(spheres_[b], boxes_[a], margin)
                          : overlaps(boxes_[a], boxes_[b], margin);
  };
  if (!overlap(kKeepDistance)) return;
  const std::uint32_t a = itemA.slot, b = itemB.slot;
  const std::uint64_t key = keyOf(a, b);
  if (const std::uint32_t index = pairIndex_.find(key); index != PairIndex::kNone) {
    pairs_[index].seen = steps_;
    if (recording_) recording_->found.push_back(key);
    return;
  }
  if (!overlap(0.0f)) return;  // near, but a pair begins only when they overlap
  if (recording_) recording_->found.push_back(key);

  const Slot& sa = slots_[a];
  const Slot& sb = slots_[b];
  const bool aFirst = sa.sequence < sb.sequence;
  const std::uint32_t first = aFirst ? a : b, second = aFirst ? b : a;
  Pair p{};
  p.key = key;
  p.serial = nextSerial_++;
  p.firstSequence = slots_[first].sequence;
  p.secondSequence = slots_[second].sequence;
  p.firstSlot = first;
  p.secondSlot = second;
  p.first = slots_[first].ref;
  p.second = slots_[second].ref;
  p.seen = steps_;
  pairIndex_.insert(key, static_cast<std::uint32_t>(pairs_.size()));
  pairs_.push_back(p);
  ++slots_[a].pairs;
  ++slots_[b].pairs;
  began_.push_back({p.firstSequence, p.secondSequence, p.key, p.serial});
  ++counts_.began;
}

void PhysicsWorld::tellEnter(const Notice& notice) {
  // Each side is marked as told before it hears, so a pair ended from inside its own notice
  // still brings the exit to whoever heard the enter.
  std::uint32_t index = pairIndex_.find(notice.key);
  if (index == PairIndex::kNone || pairs_[index].serial != notice.serial) return;
  pairs_[index].firstHeard = true;
  ++slots_[pairs_[index].firstSlot].volume->touching;
  ++slots_[pairs_[index].secondSlot].volume->touching;
  const ObjectRef first = pairs_[index].first, second = pairs_[index].second;
  tell(first, second, true);
  index = pairIndex_.find(notice.key);
  if (index == PairIndex::kNone || pairs_[index].serial != notice.serial) return;
  pairs_[index].secondHeard = true;
  tell(second, first, true);
}

void PhysicsWorld::tellExit(const Pair& pair) {
  if (pair.firstHeard) tell(pair.first, pair.second, false);
  if (pair.secondHeard) tell(pair.second, pair.first, false);
}

void PhysicsWorld::tell(const ObjectRef& receiver, const ObjectRef& other, bool enter) {
  // By index, resolving both objects again after each notice: a component may add components,
  // or destroy either object, from inside its notice.
  Object* r = receiver.get();
  Object* o = other.get();
  for (std::size_t i = 0; r && o && i < r->components().size(); ++i) {
    Component& c = *r->components()[i];
    if (!c.isActive()) continue;
    if (enter)
      c.onTriggerEnter(*o);
    else
      c.onTriggerExit(*o);
    r = receiver.get();
    o = other.get();
  }
}

}  // namespace platform
