/*
 * Spaces the pieces of a level template and works out its reachable ball count, then either writes
 * both into the template's file or only compares the count with the stored one. Both entry points
 * load the content folder into a Workshop, build the template in its scene and let the level
 * component do the arithmetic on the built nodes. Laying out spaces first and counts second,
 * because the gates are met in order of distance; then it copies the settings and positions into a
 * freshly opened document. Checking leaves the pieces where they stand and writes nothing.
 */
#include "level_layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <vector>

#include "level/level_behvaior.h"
#include "platform/content/asset_folder.h"
#include "platform/content/content_document.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/template.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun {

// The header's extern declaration gives this const pointer external linkage; without it, it would
// be private to this source and the command line could not print it.
const char* const kLayoutHelp =
    "usage: fizzrun-author layout TEMPLATE [--content DIR]\n"
    "       fizzrun-author layout --check [--content DIR]\n"
    "\n"
    "Lays out the level template templates/TEMPLATE.json: the root's direct children (the\n"
    "track pieces, in track order) are spaced spacingAmount apart along z, the last at z 31,\n"
    "each keeping its x and y. Then the level's reachable ball count is computed: from one\n"
    "ball, every gate met in order of distance from the start marker adds the better of its\n"
    "two panels, without the game's 1..1000 bounds; pieces that are not gates leave it as it\n"
    "is. The piece positions and maxPossibleBalls are written back into the file; the rest\n"
    "of its text stays as it was.\n"
    "\n"
    "A count beyond the 32-bit range is held at its limit, and said so; one below 1 (gates\n"
    "that only take balls away) is held at 1 and warned about, since the game refuses a stored\n"
    "count below 1. A count below 2 is stored but warned about: the fizz at the end measures\n"
    "the balls kept against it. Positions past the float range, or a file larger than the\n"
    "game reads, are refused and nothing is written.\n"
    "\n"
    "  --check         for every level template, compute the count from the pieces where\n"
    "                  they stand and fail (exit 1) when the stored one differs\n"
    "  --content DIR   the content folder (default: content)\n";

namespace {

namespace fs = std::filesystem;

// A content folder loaded as the game loads it, and one loop to build templates in.
struct Workshop {
  // Members are built in the order declared and destroyed in reverse, so the loop, with the
  // templates built in it, goes before the loader does.
  explicit Workshop(const std::string& dir) : content(dir) {}
  platform::ContentLoader content;
  platform::FrameLoop loop;
};

fs::path templateFile(const std::string& dir, const std::string& name) {
  // The suffix is joined as text, so a dot in the name survives: "a.b" gives templates/a.b.json.
  return fs::path(dir) / "templates" / (name + ".json");
}

// The level of a built template, or null when its root carries none.
LevelBehvaior* buildLevel(Workshop& shop, const std::string& name) {
  // The lookup goes through the shared assets, not through `shop`, so a Workshop has to be
  // constructed first. Null covers two cases: no template of that name, or a root without the
  // component. The result points into the shop's scene and must not be used after the shop is
  // gone.
  const platform::Template* level = platform::assets().find<platform::Template>(name);
  if (!level) return nullptr;
  return shop.loop.scene().instantiate(*level, nullptr).getComponent<LevelBehvaior>();
}

// The names of the templates whose root is a level, in name order.
std::vector<std::string> levelTemplates(const std::string& dir) {
  std::vector<std::string> names;
  // The files the loader read: regular files only (a FIFO would wait forever, a folder is none).
  for (const platform::AssetFile& entry : platform::assetFiles(dir, "templates")) {
    if (entry.path.extension() != ".json") continue;
    const platform::Json document =
        platform::ContentFile::readDocument(entry.path.string(), entry.shown);
    for (const platform::Json& c : document["objects"][0].value("components", platform::Json()))
      if (c.value("type", "") == "LevelBehvaior") names.push_back(entry.path.stem().string());
  }
  // Sorting keeps the report in the same order from run to run, whatever order the folder lists
  // its files in.
  std::sort(names.begin(), names.end());
  return names;
}

void reportCount(const std::string& file, const LevelBehvaior& level, bool held) {
  // `held` alone does not say which limit was hit, so the value decides: held at kFewestReachable
  // means the gates took too many balls, held at another value means the count grew too large. A
  // count of 1 that was not held gets the last message instead.
  const bool heldAtTheStart = held && level.maxPossibleBalls == LevelBehvaior::kFewestReachable;
  if (heldAtTheStart)
    std::cout << file << ": warning: the gates take the count below the one ball a run starts "
              << "with; it is held at " << level.maxPossibleBalls
              << ", so the fizz at the end has no share of balls to measure\n";
  else if (held)
    std::cout << file << ": the count went past the 32-bit range and is held at "
              << level.maxPossibleBalls << '\n';
  else if (level.maxPossibleBalls < 2)
    std::cout << file << ": warning: maxPossibleBalls " << level.maxPossibleBalls
              << " is below 2, so the fizz at the end has no share of balls to measure\n";
}

}  // namespace

int layoutLevel(const std::string& contentDir, const std::string& name) {
  const fs::path path = templateFile(contentDir, name);
  // Only the messages use this tidied form: "content/./templates/a.json" is shown as
  // "content/templates/a.json". The file itself is opened through `path`.
  const std::string file = path.lexically_normal().string();
  try {
    Workshop shop(contentDir);
    LevelBehvaior* level = buildLevel(shop, name);
    if (!level) {
      std::cerr << file << ": no level template (a template whose root carries LevelBehvaior)\n";
      return 2;
    }
    level->SpacePieces();
    // A spacing that takes a piece past the float range would be written as null, which no
    // loader reads back.
    for (const platform::Node* piece : level->node().children())
      if (const platform::Vec3 p = piece->localPosition();
          !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        // This return comes before the document is opened, so the file keeps its old positions and
        // its old count.
        std::cerr << file << ": object \"" << level->object().name() << '/'
                  << piece->object().name() << "\", transform.position: spacingAmount "
                  << level->spacingAmount << " puts it past the float range; nothing was written\n";
        return 2;
      }
    // Updates maxPossibleBalls in the component and returns whether it had to be held at a limit.
    // It has to follow the spacing, or the count would belong to the old positions.
    const bool saturated = level->CalcmaxPossibleBalls();

    platform::ContentDocument document = platform::ContentDocument::open(path.string());
    if (!document.storeSettings(*level)) {
      std::cerr << file << ": the level's root needs an \"id\" to be written back\n";
      return 2;
    }
    // The built pieces are the file's children in the file's order.
    const std::vector<platform::Node*>& built = level->node().children();
    // Pieces are paired by index alone: built child 2 goes into the file's child 2. Anything that
    // reordered, added or removed children between building and this loop would put positions on
    // the wrong pieces.
    for (std::size_t i = 0; i < built.size(); ++i)
      platform::ContentDocument::storeLocalPosition(
          document.document()["objects"][0]["children"][i], *built[i]);
    if (std::string problem; !document.save(problem)) {
      std::cerr << file << ": " << problem << '\n';
      return 2;
    }
    std::cout << file << ": " << built.size() << (built.size() == 1 ? " piece" : " pieces")
              << " laid out, maxPossibleBalls " << level->maxPossibleBalls << '\n';
    reportCount(file, *level, saturated);
    return 0;
  } catch (const platform::ContentError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
}

int checkLevelCounts(const std::string& contentDir) {
  try {
    Workshop shop(contentDir);
    int status = 0;
    for (const std::string& name : levelTemplates(contentDir)) {
      const std::string file = templateFile(contentDir, name).lexically_normal().string();
      LevelBehvaior* level = buildLevel(shop, name);
      // Copied before the recount, which overwrites the same field; otherwise the comparison would
      // set the new count against itself.
      const std::int32_t stored = level->maxPossibleBalls;
      const bool saturated = level->CalcmaxPossibleBalls();
      if (stored != level->maxPossibleBalls) {
        std::cout << file << ": stored maxPossibleBalls " << stored << ", its gates give "
                  << level->maxPossibleBalls << " (run fizzrun-author layout " << name << ")\n";
        // The loop carries on, so one run names each stale level, and a later level that is right
        // does not reset the status.
        status = 1;
      } else {
        std::cout << file << ": maxPossibleBalls " << stored << " is right\n";
        // Warnings about an extreme count are given only when the stored one matches, and they
        // leave the status alone.
        reportCount(file, *level, saturated);
      }
    }
    return status;
  } catch (const platform::ContentError& e) {
    std::cerr << e.what() << '\n';
    // A content error ends the whole check with 2, even when a stale count had already set the
    // status to 1.
    return 2;
  }
}

}  // namespace fizzrun
