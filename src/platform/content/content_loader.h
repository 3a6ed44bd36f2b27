#pragma once
// Loads a content folder at start: the project settings, every template, and the scenes. All of it
// is checked before the first object is built; broken content throws ContentError.
//
//   content/project.json     { "scenes": ["scenes/game.json"],
//                              "executionOrder": { "DataManager": -100, ... },
//                              and the members services add (addProjectMember) }
//   content/templates/*.json  one template each, named after the file
//   content/scenes/*.json     scene 0 first in "scenes"
#include <functional>
#include <string>
#include <vector>

#include "platform/content/content_file.h"

namespace platform {

class Assets;
class Scene;

// Services add the asset kinds they own (materials, pictures, fonts, clips): each loader reads its
// files from the content folder into `into`, throwing ContentError for a broken one. Loaders run
// in the order added, before templates and scenes are checked.
using AssetLoader = std::function<void(const std::string& contentDirectory, Assets& into)>;
void addAssetLoader(AssetLoader loader);

// Services own members of project.json too (the physics layer matrix): the reader checks the
// member, null when the project leaves it out, throwing ContentError; what it returns is done
// once the whole folder has checked.
using ProjectMemberReader =
    std::function<std::function<void()>(const Json* member, const std::string& file)>;
void addProjectMember(std::string name, ProjectMemberReader reader);

class ContentLoader {
 public:
  // Reads and checks everything under `directory`.
  explicit ContentLoader(std::string directory);

  const std::string& directory() const { return directory_; }
  const ContentFile& scene(int index) const { return scenes_.at(static_cast<size_t>(index)); }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }

  // Makes `scene` build scene `index` of this content whenever it loads or reloads.
  void attach(Scene& scene, int index = 0) const;

 private:
  std::string directory_;
  std::vector<ContentFile> scenes_;
};

}  // namespace platform
