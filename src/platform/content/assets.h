#pragma once
// Named assets loaded from content: templates now; materials, pictures, fonts and clips as their
// services arrive. Settings refer to them by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace platform {

// Each asset type names its kind for error lines: `static constexpr const char* kAssetKind`.
class Assets {
 public:
  template <class T>
  T& add(std::string name, std::unique_ptr<T> asset) {
    T& ref = *asset;
    table<T>()[std::move(name)] = std::shared_ptr<void>(std::move(asset));
    return ref;
  }
  template <class T>
  const T* find(std::string_view name) const {
    const auto kind = tables_.find(std::type_index(typeid(T)));
    if (kind == tables_.end()) return nullptr;
    const auto it = kind->second.find(std::string(name));
    return it == kind->second.end() ? nullptr : static_cast<const T*>(it->second.get());
  }
  template <class T>
  const std::string* nameOf(const T* asset) const {
    const auto kind = tables_.find(std::type_index(typeid(T)));
    if (kind == tables_.end()) return nullptr;
    for (const auto& [name, stored] : kind->second)
      if (stored.get() == asset) return &name;
    return nullptr;
  }
  void clear() { tables_.clear(); }

 private:
  template <class T>
  std::map<std::string, std::shared_ptr<void>>& table() {
    return tables_[std::type_index(typeid(T))];
  }
  std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> tables_;
};

// The assets of this run's content.
Assets& assets();

// A setting that names an asset: `AssetRef<Template> follower;`
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(const T* asset) : asset_(asset) {}
  const T* get() const { return asset_; }
  const T* operator->() const { return asset_; }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }

 private:
  const T* asset_ = nullptr;
};

}  // namespace platform
