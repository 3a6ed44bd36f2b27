#pragma once
// The components of one kind that are active right now, kept by their own activation hooks so the
// renderer walks them without searching the scene. Order is not kept.
//
// Each item keeps its own place in the list (an `ActiveListPlace activePlace_` that the list may
// read, as a friend), so showing and hiding one looks nothing up and allocates nothing.
#include <cstddef>
#include <vector>

namespace platform {

struct ActiveListPlace {
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t index = kNotListed;
};

template <class T>
class ActiveList {
 public:
  void add(T* item) {
    ActiveListPlace& place = item->activePlace_;
    if (place.index != ActiveListPlace::kNotListed) return;
    place.index = items_.size();
    items_.push_back(item);
  }
  void remove(T* item) {
    ActiveListPlace& place = item->activePlace_;
    if (place.index == ActiveListPlace::kNotListed) return;
    const std::size_t i = place.index;
    place.index = ActiveListPlace::kNotListed;
    if (i + 1 != items_.size()) {
      items_[i] = items_.back();
      items_[i]->activePlace_.index = i;
    }
    items_.pop_back();
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace platform
