#pragma once
// The components of one kind that are active right now, kept by their own activation hooks so the
// renderer walks them without searching the scene. Order is not kept.
#include <unordered_map>
#include <vector>

namespace platform {

template <class T>
class ActiveList {
 public:
  void add(T* item) {
    if (index_.contains(item)) return;
    index_[item] = items_.size();
    items_.push_back(item);
  }
  void remove(T* item) {
    const auto it = index_.find(item);
    if (it == index_.end()) return;
    const std::size_t i = it->second;
    index_.erase(it);
    if (i + 1 != items_.size()) {
      items_[i] = items_.back();
      index_[items_[i]] = i;
    }
    items_.pop_back();
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::unordered_map<T*, std::size_t> index_;
};

}  // namespace platform
