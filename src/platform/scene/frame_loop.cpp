#include "platform/scene/frame_loop.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

FrameLoop* currentLoop = nullptr;

}  // namespace

bool runsBefore(const Component* a, const Component* b) {
  const int oa = a->type().executionOrder, ob = b->type().executionOrder;
  return oa != ob ? oa < ob : a->sequence() < b->sequence();
}

template <class F>
void FrameLoop::HookList::forEachActive(F&& f) {
  ++iterating_;
  const std::size_t n = items_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = items_[i];
    if (c && c->isActive()) f(*c);
  }
  if (--iterating_ > 0) return;
  if (holes_) {
    std::erase(items_, nullptr);
    holes_ = false;
  }
  // Through a list kept for it, so that both keep their room for the next time.
  merging_.swap(added_);
  for (Component* a : merging_) insert(a);
  merging_.clear();
}

Time& time() { return FrameLoop::current().time(); }

FrameLoop::FrameLoop() : routines_(time_), calls_(time_) {
  currentLoop = this;
  scene_ = std::make_unique<Scene>(*this);
}

FrameLoop::~FrameLoop() {
  scene_.reset();  // its destruction hooks still need the loop
  if (currentLoop == this) currentLoop = nullptr;
}

FrameLoop& FrameLoop::current() { return *currentLoop; }
bool FrameLoop::exists() { return currentLoop != nullptr; }

void FrameLoop::runFrame(float realSeconds) {
  time_.unscaledDeltaTime = realSeconds;
  time_.unscaledTime += realSeconds;
  time_.deltaTime = realSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  for (const auto& before : beforeFrame_) before();

  // Components added since the last frame are set up before any hook of this frame.
  runPendingSetUps();

  // 1. Fixed physics step, with its trigger notifications; then the routines that waited for it.
  if (fixedStep_) fixedStep_();
  routines_.resumeAfterFixedStep();

  // 2. Every-frame steps.
  steps_.forEachActive([](Component& c) { c.onStep(); });

  // 3. Timed routines resume; calls scheduled by name whose delay has passed run.
  routines_.resumeFramePass();
  calls_.runDue();

  // 4. Late steps.
  lateSteps_.forEachActive([](Component& c) { c.onLateStep(); });

  // 5. End of frame: destruction that was asked for, then a requested reload.
  scene_->runEndOfFrame();

  // Services that follow the frame (layout, drawing).
  for (const auto& after : afterFrame_) after();
}

void FrameLoop::sendAppQuit() {
  appQuits_.forEachActive([](Component& c) { c.onAppQuit(); });
}

void FrameLoop::sendPause(bool paused) {
  pauses_.forEachActive([paused](Component& c) { c.onPause(paused); });
}

void FrameLoop::queueSetUp(Component& c) {
  if (c.awaitingSetUp_ || c.setUp_) return;
  c.awaitingSetUp_ = true;
  pendingSetUps_.push_back(&c);
}

void FrameLoop::runPendingSetUps() {
  // Set-ups may add components; they are set up in the same round, after the current batch.
  while (!pendingSetUps_.empty()) {
    setUpBatch_.swap(pendingSetUps_);
    std::sort(setUpBatch_.begin(), setUpBatch_.end(), runsBefore);  // a total order: no buffer
    for (std::size_t i = 0; i < setUpBatch_.size(); ++i) {
      Component* c = setUpBatch_[i];
      if (!c) continue;  // destroyed while waiting
      c->awaitingSetUp_ = false;
      if (!c->isActive()) continue;  // queued again when its object is next activated
      c->setUp_ = true;
      const SlotId slot = c->slotId();  // the set-up may destroy c: read nothing from it after
      c->onSetUp();
      if (componentSlots().get(slot) != c) continue;
      const std::uint32_t hooks = c->type().hooks;
      if (hooks & kHookStep) steps_.insert(c);
      if (hooks & kHookLateStep) lateSteps_.insert(c);
    }
    setUpBatch_.clear();
  }
}

void FrameLoop::forget(Component& c) {
  routines_.stopOwnedBy(c);
  calls_.cancelOwnedBy(c.slotId());
  if (c.awaitingSetUp_) {
    std::replace(pendingSetUps_.begin(), pendingSetUps_.end(), &c,
                 static_cast<Component*>(nullptr));
    std::replace(setUpBatch_.begin(), setUpBatch_.end(), &c, static_cast<Component*>(nullptr));
    std::erase(pendingSetUps_, nullptr);
    c.awaitingSetUp_ = false;
  }
  const std::uint32_t hooks = c.type().hooks;
  if (c.setUp_) {
    if (hooks & kHookStep) steps_.remove(&c);
    if (hooks & kHookLateStep) lateSteps_.remove(&c);
  }
  if (c.created_) {
    if (hooks & kHookAppQuit) appQuits_.remove(&c);
    if (hooks & kHookPause) pauses_.remove(&c);
  }
}

void FrameLoop::startAnew(Component& c) {
  const std::uint32_t hooks = c.type().hooks;
  if (c.setUp_) {
    if (hooks & kHookStep) steps_.remove(&c);
    if (hooks & kHookLateStep) lateSteps_.remove(&c);
    c.setUp_ = false;
  }
  if (c.created_) {
    if (hooks & kHookAppQuit) appQuits_.remove(&c);
    if (hooks & kHookPause) pauses_.remove(&c);
  }
  c.sequence_ = nextSequence();
  if (c.created_) listForNotices(c);
}

void FrameLoop::listForNotices(Component& c) {
  const std::uint32_t hooks = c.type().hooks;
  if (hooks & kHookAppQuit) appQuits_.insert(&c);
  if (hooks & kHookPause) pauses_.insert(&c);
}

void FrameLoop::HookList::insert(Component* c) {
  if (iterating_ > 0) {  // e.g. created by a pause handler: notified from the next time on
    added_.push_back(c);
    return;
  }
  items_.insert(std::upper_bound(items_.begin(), items_.end(), c, runsBefore), c);
}

void FrameLoop::HookList::remove(Component* c) {
  if (const auto it = std::find(added_.begin(), added_.end(), c); it != added_.end()) {
    added_.erase(it);
    return;
  }
  const auto it = std::find(items_.begin(), items_.end(), c);
  if (it == items_.end()) return;
  if (iterating_ > 0) {
    *it = nullptr;
    holes_ = true;
  } else {
    items_.erase(it);
  }
}

}  // namespace platform
