#pragma once
// An index from a pair key to a position, open addressing with linear probing. Removal shifts
// the following entries back instead of leaving markers, so a table that keeps its size never
// allocates again, however many pairs come and go.
#include <cstdint>
#include <vector>

namespace platform {

class PairIndex {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  std::uint32_t find(std::uint64_t key) const {
    if (entries_.empty()) return kNone;
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      const Entry& e = entries_[i];
      if (e.key == key) return e.value;
      if (e.key == kEmpty) return kNone;
    }
  }

  // The key must not be in the index yet.
  void insert(std::uint64_t key, std::uint32_t value) {
    if ((size_ + 1) * 2 > entries_.size()) grow();
    std::size_t i = home(key);
    while (entries_[i].key != kEmpty) i = (i + 1) & mask_;
    entries_[i] = {key, value};
    ++size_;
  }

  // Points a key already in the index at another value.
  void update(std::uint64_t key, std::uint32_t value) {
    for (std::size_t i = home(key);; i = (i + 1) & mask_)
      if (entries_[i].key == key) {
        entries_[i].value = value;
        return;
      }
  }

  void erase(std::uint64_t key) {
    if (entries_.empty()) return;
    std::size_t i = home(key);
    while (entries_[i].key != key) {
      if (entries_[i].key == kEmpty) return;
      i = (i + 1) & mask_;
    }
    // Move back each later entry of the run that may sit in the hole (its home is not between
    // the hole and itself).
    for (std::size_t j = (i + 1) & mask_; entries_[j].key != kEmpty; j = (j + 1) & mask_) {
      const std::size_t h = home(entries_[j].key);
      const bool between = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (between) continue;
      entries_[i] = entries_[j];
      i = j;
    }
    entries_[i].key = kEmpty;
    --size_;
  }

  std::size_t size() const { return size_; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  struct Entry {
    std::uint64_t key = kEmpty;
    std::uint32_t value = 0;
  };

  std::size_t home(std::uint64_t key) const {
    // A 64-bit mix, so neighbouring slot numbers land far apart.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & mask_;
  }

  void grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    mask_ = entries_.size() - 1;
    size_ = 0;
    for (const Entry& e : old)
      if (e.key != kEmpty) insert(e.key, e.value);
  }

  std::vector<Entry> entries_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace platform
