#pragma once
// A template: a content file with one root object, instantiated by the scene on demand.
#include "platform/content/content_file.h"
#include "platform/scene/scene.h"

namespace platform {

class Template : public Blueprint {
 public:
  static constexpr const char* kAssetKind = "template";

  explicit Template(ContentFile file) : file_(std::move(file)) {}
  const ContentFile& file() const { return file_; }
  Object& build(Scene& scene, Node* parent) const override {
    return *file_.build(scene, parent).front();
  }

 private:
  ContentFile file_;
};

}  // namespace platform
