// Routines' frames, kept by size when their routines end and given to the next ones.
#include <array>
#include <new>

#include "platform/core/address_sanitizer.h"
#include "platform/scene/routine.h"

#if defined(FIZZRUN_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

// Frames are kept in sizes of 64 bytes up to 2 KiB; a larger one is made and freed each time.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kKeptSizes = 32;

struct KeptFrame {
  KeptFrame* next;
};

// Routines run on the loop's thread only (one loop exists at a time).
std::array<KeptFrame*, kKeptSizes> keptFrames{};

std::size_t sizeClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

// A kept frame past its link is out of bounds for the sanitizer until it is given out again, so
// a routine used after its end is still caught; the link stays readable, so the leak checker
// still finds every kept frame.
void hide(void* frame, std::size_t bytes) {
#if defined(FIZZRUN_ADDRESS_SANITIZER)
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(frame) + sizeof(KeptFrame), bytes - sizeof(KeptFrame));
#else
  (void)frame;
  (void)bytes;
#endif
}

void show(void* frame, std::size_t bytes) {
#if defined(FIZZRUN_ADDRESS_SANITIZER)
  ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(frame) + sizeof(KeptFrame), bytes - sizeof(KeptFrame));
#else
  (void)frame;
  (void)bytes;
#endif
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t sizeClass = sizeClassOf(size);
  if (sizeClass >= kKeptSizes) return ::operator new(size);
  const std::size_t bytes = (sizeClass + 1) * kGrain;
  KeptFrame*& kept = keptFrames[sizeClass];
  if (KeptFrame* frame = kept) {
    kept = frame->next;
    show(frame, bytes);
    return frame;
  }
  return ::operator new(bytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t sizeClass = sizeClassOf(size);
  if (sizeClass >= kKeptSizes) {
    ::operator delete(frame);
    return;
  }
  KeptFrame*& kept = keptFrames[sizeClass];
  auto* keptFrame = new (frame) KeptFrame{kept};
  kept = keptFrame;
  hide(frame, (sizeClass + 1) * kGrain);
}

}  // namespace platform
