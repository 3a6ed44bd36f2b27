#include "platform/content/content_loader.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/content/asset_folder.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_error.h"
#include "platform/content/template.h"

namespace platform {
namespace fs = std::filesystem;

Assets& assets() {
  static Assets table;
  return table;
}

ComponentRegistry& componentRegistry() {
  static ComponentRegistry registry;
  return registry;
}

namespace {
std::vector<AssetLoader>& assetLoaders() {
  static std::vector<AssetLoader> loaders;
  return loaders;
}
}  // namespace

void addAssetLoader(AssetLoader loader) { assetLoaders().push_back(std::move(loader)); }

namespace {
std::vector<std::pair<std::string, ProjectMemberReader>>& projectMembers() {
  static std::vector<std::pair<std::string, ProjectMemberReader>> members;
  return members;
}
}  // namespace

void addProjectMember(std::string name, ProjectMemberReader reader) {
  projectMembers().emplace_back(std::move(name), std::move(reader));
}

// A file-system failure anywhere in the folder (a name too long, a folder that cannot be listed)
// is broken content like any other: one line naming the path.
ContentLoader::ContentLoader(std::string directory) try : directory_(std::move(directory)) {
  const std::string projectName = "project.json";
  const fs::path root(directory_);
  if (!fs::is_directory(root)) throw ContentError(directory_, "", "", "no such content folder");
  auto display = [&](const fs::path& p) { return (root / p).lexically_normal().string(); };

  // The project: scenes and the execution order.
  const Json project =
      ContentFile::readDocument((root / projectName).string(), display(projectName));
  const auto& members = projectMembers();
  for (const auto& [key, value] : project.items())
    if (key != "scenes" && key != "executionOrder" &&
        // Bound by name: the web build's clang captures no structured binding.
        std::none_of(members.begin(), members.end(),
                     [&key = key](const auto& m) { return m.first == key; }))
      throw ContentError(display(projectName), "", key, "unknown member");
  // Nothing of this folder takes effect until all of it checks: broken content leaves the
  // assets and execution orders of the content already loaded as they were.
  std::vector<std::pair<ComponentType*, int>> orders;
  if (project.contains("executionOrder")) {
    const Json& order = project["executionOrder"];
    if (!order.is_object())
      throw ContentError(display(projectName), "", "executionOrder", "expected {\"Type\": order}");
    for (const auto& [typeName, value] : order.items()) {
      const auto known = componentRegistry().all().find(typeName);
      if (known == componentRegistry().all().end())
        throw ContentError(display(projectName), "", "executionOrder." + typeName,
                           "unknown component type");
      int position = 0;
      if (!codec_detail::readInt32(value, position))
        throw ContentError(display(projectName), "", "executionOrder." + typeName,
                           "expected an integer");
      orders.emplace_back(known->second, position);
    }
  }

  std::vector<std::function<void()>> memberEffects;
  for (const auto& [name, reader] : members) {
    const auto it = project.find(name);
    memberEffects.push_back(reader(it == project.end() ? nullptr : &*it, display(projectName)));
  }

  // The services' assets, then templates: scenes and other templates name them.
  Assets loaded;
  for (const AssetLoader& loader : assetLoaders()) loader(directory_, loaded);
  std::vector<const Template*> templates;
  for (const AssetFile& file : assetFiles(directory_, "templates")) {
    if (file.path.extension() != ".json") continue;
    ContentFile content = ContentFile::read(file.path.string(), file.shown);
    if (content.roots().size() != 1)
      throw ContentError(file.shown, "", "objects", "a template has exactly one root object");
    templates.push_back(
        &loaded.add(file.path.stem().string(), std::make_unique<Template>(std::move(content))));
  }
  for (const Template* t : templates) t->file().check(componentRegistry(), loaded);

  if (!project.contains("scenes") || !project["scenes"].is_array() || project["scenes"].empty())
    throw ContentError(display(projectName), "", "scenes", "expected a list of scene files");
  std::set<std::string> listed;
  for (const Json& sceneName : project["scenes"]) {
    if (!sceneName.is_string() || sceneName.get_ref<const std::string&>().empty())
      throw ContentError(display(projectName), "", "scenes", "expected file names");
    const fs::path relative = sceneName.get<std::string>();
    if (relative.is_absolute() || relative.lexically_normal().string().starts_with(".."))
      throw ContentError(display(projectName), "", "scenes",
                         "scene files live inside the content folder");
    // Each scene is read and checked once; a name twice is a slip in the list.
    if (!listed.insert(relative.lexically_normal().string()).second)
      throw ContentError(display(projectName), "", "scenes",
                         "\"" + relative.string() + "\" is listed twice");
    scenes_.push_back(ContentFile::read((root / relative).string(), display(relative)));
    scenes_.back().check(componentRegistry(), loaded);
  }

  assets() = std::move(loaded);
  // Types the table leaves out run at 0, whatever content loaded before said.
  for (const auto& [name, type] : componentRegistry().all()) type->executionOrder = 0;
  for (const auto& [type, position] : orders) type->executionOrder = position;
  for (const auto& effect : memberEffects)
    if (effect) effect();
} catch (const fs::filesystem_error& e) {
  throw ContentError(e.path1().lexically_normal().string(), "", "",
                     "cannot be read (" + e.code().message() + ")");
}

void ContentLoader::attach(Scene& scene, int index) const {
  const ContentFile* file = &this->scene(index);
  scene.setLoader([file](Scene& s) { file->build(s, nullptr); });
}

}  // namespace platform
