#pragma once
// Heap allocations counted through the AddressSanitizer's allocation hooks, so a test can show
// that steady work allocates nothing. Only a sanitizer build counts: elsewhere countsAllocations
// is false and the test skips.
#include <atomic>
#include <cstddef>

#include "platform/core/address_sanitizer.h"

#if defined(FIZZRUN_ADDRESS_SANITIZER)
// The sanitizer runtime calls these on every allocation (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t), void (*free_hook)(const volatile void*));
#endif

namespace fizzrun_test {

#if defined(FIZZRUN_ADDRESS_SANITIZER)
constexpr bool countsAllocations = true;
#else
constexpr bool countsAllocations = false;
#endif

// Counts the allocations made from construction to count(); the first one installs the hooks.
class AllocationCount {
 public:
  AllocationCount() {
    installed_ = install();
    allocations() = 0;
    counting() = true;
  }
  ~AllocationCount() { counting() = false; }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  bool installed() const { return installed_; }
  // Stops counting and gives the count.
  std::size_t count() {
    counting() = false;
    return allocations().load();
  }

 private:
  static std::atomic<bool>& counting() {
    static std::atomic<bool> on{false};
    return on;
  }
  static std::atomic<std::size_t>& allocations() {
    static std::atomic<std::size_t> n{0};
    return n;
  }
  static bool install() {
#if defined(FIZZRUN_ADDRESS_SANITIZER)
    static const bool hooked = [] {
      return __sanitizer_install_malloc_and_free_hooks(
                 [](const volatile void*, std::size_t) {
                   if (counting().load(std::memory_order_relaxed)) allocations().fetch_add(1);
                 },
                 [](const volatile void*) {}) != 0;
    }();
    return hooked;
#else
    return false;
#endif
  }

  bool installed_ = false;
};

}  // namespace fizzrun_test
