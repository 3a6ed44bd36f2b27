#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/volume.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// Past this many volumes new to a bucket a full sort beats moving each into place.
constexpr std::size_t kInsertionLimit = 32;

std::uint8_t bucketOf(int layer, bool trigger) {
  return static_cast<std::uint8_t>(layer * 2 + (trigger ? 1 : 0));
}
int layerOf(std::uint8_t bucket) { return bucket / 2; }
bool holdsTriggers(std::uint8_t bucket) { return bucket % 2 == 1; }

}  // namespace

PhysicsWorld& physics() {
  static PhysicsWorld world;
  return world;
}

void PhysicsWorld::install(FrameLoop& loop) {
  loop.setFixedStep([this] { step(); });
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
  slots_[slot] = {&volume, &volume.object(), ObjectRef(&volume.object()), volume.sequence(),
                  0,       volume.isSphere()};
  placed_[slot].step = 0;
  placed_[slot].known = false;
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
  volume.worldSlot_ = Volume::kNoSlot;
  --volumes_;
  if (!tell) return;
  std::sort(ending.begin(), ending.end(), [](const Pair& a, const Pair& b) {
    return a.firstSequence != b.firstSequence ? a.firstSequence < b.firstSequence
                                              : a.secondSequence < b.secondSequence;
  });
  for (const Pair& p : ending) tellExit(p);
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

void PhysicsWorld::place() {
  newcomers_ = 0;
  stillIn_.fill(0);
  for (std::uint32_t s = 0; s < slots_.size(); ++s) {
    const Slot& slot = slots_[s];
    const Volume* v = slot.volume;
    if (!v || !v->enabled) continue;
    const Object& o = *slot.object;
    if (!o.activeInHierarchy() || o.isBeingDestroyed()) continue;
    const Node& n = o.node();
    Placed& p = placed_[s];
    const std::uint32_t pose = n.poseVersion();
    bool moved = !p.known || p.poseVersion != pose;
    // By kind, without a call through the volume: this loop runs for every volume each step.
    if (slot.isSphere) {
      const auto& sphere = static_cast<const SphereVolume&>(*v);
      if (moved || p.center != sphere.center || p.radius != sphere.radius) {
        p.reach = placeSphere(n.localToWorld(), sphere.center, sphere.radius, spheres_[s]);
        p.center = sphere.center;
        p.radius = sphere.radius;
        moved = true;
      }
    } else {
      const auto& box = static_cast<const BoxVolume&>(*v);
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
    if (!std::isfinite(p.reach.minZ) || !std::isfinite(p.reach.maxZ)) continue;
    p.step = steps_;
    p.object = &o;
    p.isSphere = slot.isSphere;
    p.bucket = bucketOf(o.layer(), v->isTrigger);
    if (bucketOf_[s] != p.bucket)
      ++newcomers_;
    else if (!moved)
      ++stillIn_[p.bucket];
    ++counts_.placed;
  }
}

void PhysicsWorld::sortBuckets() {
  const auto before = [this](const SweepItem& a, const SweepItem& b) {
    return a.minZ != b.minZ ? a.minZ < b.minZ : slots_[a.slot].sequence < slots_[b.slot].sequence;
  };
  // Each bucket keeps the volumes still placed in it, brought up to date and moved into place
  // as they come (they move little between steps, so few move far).
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    std::vector<SweepItem>& items = buckets_[b];
    // Every volume in it placed again, where it was: the bucket is as it was.
    if (stillIn_[b] == items.size()) continue;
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
  for (std::size_t b = 0; b < buckets_.size(); ++b)
    if (!buckets_[b].empty()) filled_.push_back(static_cast<std::uint8_t>(b));
}

void PhysicsWorld::sweep() {
  // Every two buckets that may pair: their layers meet and one of them holds triggers.
  for (std::size_t i = 0; i < filled_.size(); ++i) {
    const std::uint8_t a = filled_[i];
    for (std::size_t j = i; j < filled_.size(); ++j) {
      const std::uint8_t b = filled_[j];
      if (!holdsTriggers(a) && !holdsTriggers(b)) continue;
      if (!matrix_.meets(layerOf(a), layerOf(b))) continue;
      if (a == b)
        sweepWithin(buckets_[a]);
      else
        sweepBetween(buckets_[a], buckets_[b]);
    }
  }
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
    return;
  }
  if (!overlap(0.0f)) return;  // near, but a pair begins only when they overlap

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
