/*
 * Compares the pieces of shape gates and walls with their components' settings, then writes or
 * reports the differences. forEachFile opens the content files one after another, and wantsOf
 * walks each document, turning the settings into a flat list of Wanted entries that point into
 * that document. applyShapes stores the value of each entry that holds() rejects and saves the
 * file, while checkShapes prints the first such entry and stops. The pointers last only as long as
 * their document, so the list is built and used up file by file.
 */
#include "shape_sides.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "data/game_data_types.h"
#include "platform/content/content_document.h"
#include "platform/content/content_error.h"
#include "platform/core/enum_names.h"

namespace fizzrun {

const char* const kShapesHelp =
    "usage: fizzrun-author shapes [--content DIR]\n"
    "       fizzrun-author shapes --check [--content DIR]\n"
    "\n"
    "In every scene and template of the content folder, makes the pieces of each shape gate\n"
    "and shape wall follow their settings:\n"
    "  a PickUpShapeBehavior's LeftObj and RightObj are tagged with the names of LeftPart and\n"
    "  RightPart (\"Cube\", \"Circle\" or \"Triangle\"), and the images LeftImage and RightImage\n"
    "  show the picture that its Cube, Circle or Triangle setting names for that shape;\n"
    "  a ShapeWallBehavior shows only the cut-out (Cube, Circle or Triangle) of its Mode, and\n"
    "  its WallCollider, where the verifier compares shapes, is tagged with Mode's name.\n"
    "Files are written back in the canonical layout; a file with nothing to change is left as\n"
    "it is.\n"
    "\n"
    "  --check         change nothing; fail (exit 1) naming the first piece that does not\n"
    "                  follow its gate's or wall's settings\n"
    "  --content DIR   the content folder (default: content)\n";

namespace {

namespace fs = std::filesystem;
using GameDataTypes::ShapeMode;
using platform::Json;

// One value a piece should hold: an object's member (its tag, its active flag) or a component
// entry's setting.
struct Wanted {
  std::string object;  // the id of the object that holds it
  std::string field;   // as error lines name it: "tag", "active", "Image.picture"
  Json* member;        // where it is stored, or null when the object has no such entry
  Json* holder;        // the object or component entry to add it to
  std::string key;     // its key in the holder
  Json value;
};

// The shape a setting names; a setting left out is the component's default, Cube.
ShapeMode shapeSetting(const Json& entry, const char* field) {
  const auto it = entry.find(field);
  // A value that is not text, or text that names no shape, also falls back to Cube, so the pieces
  // are then made to follow Cube and the file is not refused.
  if (it == entry.end() || !it->is_string()) return ShapeMode::Cube;
  return platform::parseEnum<ShapeMode>(it->get<std::string>()).value_or(ShapeMode::Cube);
}

// Gives an empty string for a reference that is left out or is not text; wantMember and
// wantPicture take that as no piece and add nothing.
std::string idSetting(const Json& entry, const char* field) {
  const auto it = entry.find(field);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string shapeName(ShapeMode shape) { return std::string(platform::enumName(shape)); }

// Adds an entry whether or not the piece already has the right value; holds() decides that later,
// so applying and checking share one list.
void wantMember(platform::ContentDocument& doc, const std::string& id, const char* key, Json value,
                std::vector<Wanted>& out) {
  Json* object = id.empty() ? nullptr : doc.findObject(id);
  if (!object) return;  // a reference to nothing is the loader's error
  const auto it = object->find(key);
  out.push_back({id, key, it == object->end() ? nullptr : &*it, object, key, std::move(value)});
}

// Adds nothing when the piece has no Image component or the setting is not text: with no picture
// to compare against, the image keeps what it shows.
void wantPicture(platform::ContentDocument& doc, const std::string& id, const Json& picture,
                 std::vector<Wanted>& out) {
  Json* image = id.empty() ? nullptr : doc.findComponent(id, "Image");
  if (!image || !picture.is_string()) return;
  const auto it = image->find("picture");
  out.push_back(
      {id, "Image.picture", it == image->end() ? nullptr : &*it, image, "picture", picture});
}

// Handles both sides alike. With LeftPart "Triangle", the object LeftObj refers to should be
// tagged "Triangle", and the image LeftImage refers to should show the picture under the gate's
// own "Triangle" setting.
void gateWants(platform::ContentDocument& doc, const Json& gate, std::vector<Wanted>& out) {
  for (const auto& [part, obj, image] :
       {std::array<const char*, 3>{"LeftPart", "LeftObj", "LeftImage"},
        std::array<const char*, 3>{"RightPart", "RightObj", "RightImage"}}) {
    const std::string name = shapeName(shapeSetting(gate, part));
    wantMember(doc, idSetting(gate, obj), "tag", name, out);
    // The shape's name serves both as the tag and as the key of the picture setting, so the enum's
    // names must stay equal to those keys.
    const auto picture = gate.find(name);
    if (picture != gate.end()) wantPicture(doc, idSetting(gate, image), *picture, out);
  }
}

// Wants a flag for all three cut-outs, not just the shown one, so that a former shape is switched
// off. Mode "Circle" gives Cube false, Circle true, Triangle false, and the tag "Circle" on the
// WallCollider.
void wallWants(platform::ContentDocument& doc, const Json& wall, std::vector<Wanted>& out) {
  const ShapeMode mode = shapeSetting(wall, "Mode");
  for (const ShapeMode shape : {ShapeMode::Cube, ShapeMode::Circle, ShapeMode::Triangle})
    wantMember(doc, idSetting(wall, shapeName(shape).c_str()), "active", shape == mode, out);
  wantMember(doc, idSetting(wall, "WallCollider"), "tag", shapeName(mode), out);
}

// Visits a parent before its children, at any depth, so gates and walls nested inside other
// objects are found too.
void eachObject(Json& objects, const std::function<void(Json&)>& visit) {
  if (!objects.is_array()) return;
  for (Json& object : objects) {
    visit(object);
    const auto children = object.find("children");
    if (children != object.end()) eachObject(*children, visit);
  }
}

std::vector<Wanted> wantsOf(platform::ContentDocument& doc) {
  std::vector<Wanted> wants;
  const auto objects = doc.document().find("objects");
  if (objects == doc.document().end()) return wants;
  eachObject(*objects, [&](Json& object) {
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return;
    for (const Json& entry : *components) {
      const std::string type = entry.value("type", "");
      if (type == "PickUpShapeBehavior") gateWants(doc, entry, wants);
      if (type == "ShapeWallBehavior") wallWants(doc, entry, wants);
    }
  });
  return wants;
}

// A value as the loader reads it when it is left out: no tag is "Untagged", no flag is active.
bool holds(const Wanted& w) {
  // JSON values are compared with their types: a flag stored as the text "true" does not match the
  // boolean true.
  if (w.member) return *w.member == w.value;
  if (w.key == "active") return w.value == true;
  // A missing tag or picture always needs writing, since the wanted tag is a shape's name and so
  // never "Untagged".
  return false;
}

std::vector<fs::path> contentFiles(const std::string& dir) {
  std::vector<fs::path> files;
  for (const char* folder : {"scenes", "templates"}) {
    // With an error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception, so content with only one of the two folders still works. Subfolders are not
    // entered.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(dir) / folder, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        files.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting fixes the order of the output and which piece a
  // check names first.
  std::sort(files.begin(), files.end());
  return files;
}

// Runs `each` on every content file's document and its wanted values; false stops.
int forEachFile(const std::string& dir,
                const std::function<bool(const fs::path&, platform::ContentDocument&,
                                         std::vector<Wanted>&)>& each) {
  if (!fs::is_directory(dir)) {
    std::cerr << dir << ": no content folder\n";
    return 2;
  }
  for (const fs::path& file : contentFiles(dir)) {
    try {
      platform::ContentDocument document = platform::ContentDocument::open(file.string());
      std::vector<Wanted> wants = wantsOf(document);
      // 1 means the callback stopped the run, and the files after this one are not opened; 2 is
      // kept for content that cannot be read.
      if (!each(file, document, wants)) return 1;
    } catch (const platform::ContentError& e) {
      std::cerr << e.what() << '\n';
      return 2;
    }
  }
  return 0;
}

}  // namespace

// Files are saved one by one, so when a later file fails, the earlier ones stay changed on disk.
int applyShapes(const std::string& contentDir) {
  int changedFiles = 0;
  bool unwritable = false;
  const int status = forEachFile(
      contentDir,
      [&](const fs::path& file, platform::ContentDocument& doc, std::vector<Wanted>& wants) {
        int changed = 0;
        for (Wanted& w : wants) {
          if (holds(w)) continue;
          (*w.holder)[w.key] = w.value;
          ++changed;
        }
        // Returning before the save keeps a file that already follows its settings from being
        // rewritten in another layout.
        if (changed == 0) return true;
        if (std::string problem; !doc.save(problem)) {
          std::cerr << file.string() << ": " << problem << '\n';
          unwritable = true;
          return false;
        }
        std::cout << file.string() << ": " << changed << " value(s) set\n";
        ++changedFiles;
        return true;
      });
  // forEachFile reports any stop as 1, but the only stop here is a failed save, which callers must
  // see as 2.
  if (unwritable) return 2;
  if (status == 0 && changedFiles == 0)
    std::cout << contentDir << ": every shape piece follows its settings\n";
  return status;
}

int checkShapes(const std::string& contentDir) {
  return forEachFile(contentDir, [](const fs::path& file, platform::ContentDocument&,
                                    std::vector<Wanted>& wants) {
    for (const Wanted& w : wants) {
      if (holds(w)) continue;
      std::cerr << file.string() << ": object \"" << w.object << "\", " << w.field << ": is "
                << (w.member ? w.member->dump() : std::string("not set"))
                << ", its settings make it " << w.value.dump() << " (run fizzrun-author shapes)\n";
      // Stops at the first mismatch, which forEachFile turns into the result 1.
      return false;
    }
    return true;
  });
}

}  // namespace fizzrun
