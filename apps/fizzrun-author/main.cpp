// fizzrun-author: authoring commands that read and write the content folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "clip_synthesis.h"
#include "grayscale.h"
#include "level_layout.h"
#include "panel_labels.h"
#include "playtest.h"
#include "shape_sides.h"
#include "slot_generation.h"
#include "game/game_components.h"
#include "platform/platform_components.h"
#include "platform/audio/clip_files.h"
#include "platform/content/content_document.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/core/quoted_text.h"

namespace {

namespace fs = std::filesystem;

const char* kUsage =
    "usage: fizzrun-author COMMAND [--content DIR]\n"
    "\n"
    "Commands:\n"
    "  check    load every scene and template of the content folder as the game would,\n"
    "           and report the first problem (exit 2) or that all is well; a panel\n"
    "           registry whose entries are not labelled as its panels is a problem too\n"
    "  format   rewrite every content file in the canonical layout (two-space indents,\n"
    "           lists of numbers on one line), keeping the order of objects and members\n"
    "  synth-clips\n"
    "           synthesise the game's sound effects and music loop into clips/*.wav\n"
    "           (mono, 22050 Hz, 16-bit), replacing the files of the same names\n"
    "  slots FILE\n"
    "           order the crowd's slots in a scene or template file (see slots --help)\n"
    "  layout TEMPLATE\n"
    "           space a level template's pieces along the track and store its reachable\n"
    "           ball count; layout --check fails when a level's stored count is stale\n"
    "           (see layout --help)\n"
    "  grayscale PICTURE... [--out DIR]\n"
    "           write gray PNG copies of pictures into DIR (see grayscale --help)\n"
    "  panels FILE\n"
    "           give each panel registry in a scene or template file one entry per\n"
    "           panel, labelled with the panel's name (see panels --help)\n"
    "  shapes   make every shape gate's sides and shape wall's cut-outs follow their settings;\n"
    "           shapes --check fails when one does not (see shapes --help)\n"
    "  playtest [LEVEL...|--all]\n"
    "           play levels headless with a bot that steers by drags, one row per level,\n"
    "           a replay of each and --chart FILE.svg of the curve (see playtest --help)\n"
    "\n"
    "  --content DIR   the content folder (default: content)\n"
    "  --help          show this text\n";

const char* kSlotsUsage =
    "usage: fizzrun-author slots FILE\n"
    "\n"
    "In the scene or template FILE, orders the children of every object that carries a\n"
    "slotgenertator in the order the crowd fills them: the smallest height difference from\n"
    "the container first, then the nearest, then child order. Each child is renamed slot0,\n"
    "slot1, ..., tagged \"free\" and given an id if it has none (its new name); the player\n"
    "that the generator's \"player\" names takes the ordered ids as its playerSlots. The\n"
    "file is written back in the canonical layout, everything else in it unchanged.\n";

// generateSlots edits the document in memory and the file changes only at save, so both a content
// error and a file without containers leave it as it was.
int slots(const std::string& file) {
  try {
    auto document = platform::ContentDocument::open(file);
    const fizzrun::SlotGeneration made = fizzrun::generateSlots(document, file);
    if (made.containers == 0) {
      std::cerr << file << ": no object carries a slotgenertator\n";
      return 2;
    }
    if (std::string problem; !document.save(problem)) {
      std::cerr << file << ": " << problem << '\n';
      return 2;
    }
    std::cout << file << ": " << made.slots << " slot(s) ordered in " << made.containers
              << " container(s)\n";
    return 0;
  } catch (const platform::ContentError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
}

// The scene and template files of a content folder, in name order.
std::vector<fs::path> sceneAndTemplateFiles(const std::string& dir) {
  // Looks only at the top level of the two folders; files in subfolders are not listed.
  std::vector<fs::path> files;
  for (const char* folder : {"scenes", "templates"}) {
    // Declared inside the loop so that each folder starts with a clear error. A folder that is
    // missing or cannot be opened sets it, the walk is skipped and that folder adds no files.
    std::error_code ec;
    for (auto it = fs::directory_iterator(fs::path(dir) / folder, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  // Whole paths are compared, so the scenes come before the templates and `check` meets the same
  // first problem on each run.
  std::sort(files.begin(), files.end());
  return files;
}

int check(const std::string& dir) {
  try {
    // Constructing the loader is what loads the content; a ContentError from it goes to the
    // handler below before a single panel registry has been looked at.
    const platform::ContentLoader content(dir);
    for (const fs::path& file : sceneAndTemplateFiles(dir)) {
      auto document = platform::ContentDocument::open(file.string());
      // An empty string means the labels are right. The first problem ends the command, unlike
      // `format`, which goes on to the next file.
      if (const std::string problem = fizzrun::panelLabelProblem(document, file.string());
          !problem.empty()) {
        std::cerr << problem << '\n';
        return 2;
      }
    }
    // The number covers scenes only, though templates were gone through as well.
    std::cout << dir << ": " << content.sceneCount() << " scene(s) load cleanly\n";
    return 0;
  } catch (const platform::ContentError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
}

// Walks the folder with its subfolders and gathers the full list before saving anything, so that
// rewriting files cannot disturb the walk.
int format(const std::string& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // Regular files only, as the game reads them; an entry that cannot be asked (a link that loops
  // back on itself) is one line, as `check` says it.
  for (auto it = fs::recursive_directory_iterator(dir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // `ec` is shared with the loop's own increment, which would overwrite it, so an entry's error
    // has to be tested right away.
    const bool regular = it->is_regular_file(ec);
    if (ec) {
      std::cerr << it->path().string() << ": cannot be read (" << ec.message() << ")\n";
      return 2;
    }
    if (regular && it->path().extension() == ".json") files.push_back(it->path());
  }
  // The loop ends the same way at the last entry and on a failure to open or advance; only `ec`
  // tells the two apart. Returning here means no file is rewritten from a partial list.
  if (ec) {
    std::cerr << dir << ": cannot be read (" << ec.message() << ")\n";
    return 2;
  }
  std::sort(files.begin(), files.end());
  int status = 0;
  for (const fs::path& file : files) {
    // The try sits inside the loop so that one unreadable file costs only itself: with three files
    // and a broken second, the first and third are still rewritten and the status is 2.
    try {
      const auto document = platform::ContentDocument::open(file.string());
      // Nothing is edited between opening and saving; the canonical layout comes from save itself.
      if (std::string problem; !document.save(problem)) {
        std::cerr << file.string() << ": " << problem << '\n';
        status = 2;
      }
    } catch (const platform::ContentError& e) {
      std::cerr << e.what() << '\n';
      status = 2;
    }
  }
  return status;
}

// Relabels in memory, then reports how many lists needed it: one wrong list among three prints "1
// of 3". Finding no list at all is an error, while finding only correct ones is a success.
int panels(const std::string& file) {
  try {
    auto document = platform::ContentDocument::open(file);
    const fizzrun::PanelRelabelling made = fizzrun::relabelPanels(document);
    if (made.lists == 0) {
      std::cerr << file << ": no object carries a UIEnumerator\n";
      return 2;
    }
    // The save is skipped when no list changed, so a file whose labels are already right is not
    // rewritten, not even into the canonical layout.
    if (std::string problem; made.changed > 0 && !document.save(problem)) {
      std::cerr << file << ": " << problem << '\n';
      return 2;
    }
    std::cout << file << ": " << made.changed << " of " << made.lists
              << " panel list(s) relabelled\n";
    return 0;
  } catch (const platform::ContentError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
}

int synthClips(const std::string& dir) {
  const fs::path folder = fs::path(dir) / "clips";
  std::error_code ec;
  // A folder that already exists is not an error here, so the command can be run again over its
  // own output.
  fs::create_directories(folder, ec);
  if (ec) {
    std::cerr << folder.string() << ": cannot be created\n";
    return 2;
  }
  // The full set is synthesised before the first file is opened. A write that fails later returns
  // at once and leaves the clips before it already replaced.
  for (const fizzrun::SynthesisedClip& made : fizzrun::synthesiseGameClips()) {
    const fs::path file = folder / (made.name + ".wav");
    const std::vector<std::uint8_t> bytes = platform::encodeWav(made.clip);
    // Binary mode keeps the bytes from being altered as line endings on platforms that translate
    // them, and truncation drops the tail of a longer earlier file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes the buffered bytes out while the result can still be tested; the destructor
    // would swallow a late failure. A failed open or write shows up here too, since the stream
    // keeps its error state.
    if (!out.flush()) {
      std::cerr << file.string() << ": cannot be written\n";
      return 2;
    }
    std::cout << file.string() << ": " << std::fixed << std::setprecision(2) << made.clip.seconds()
              << " s, " << bytes.size() << " bytes\n";
  }
  return 0;
}

// Reads all the arguments first and dispatches afterwards, so options may stand on either side of
// the operands. The branches are tried in order, and those that name a command match only once
// that command has been read: "layout --check" is accepted, "--check layout" is not.
int run(int argc, char** argv) {
  std::string command;
  std::string content = "content";
  std::vector<std::string> operands;
  bool help = false;
  bool checkOnly = false;
  fizzrun::PlaytestOptions playtest;
  std::string grayOut = fizzrun::kGrayscaleDefaultOut;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      // Only noted here, so the command may still follow: "--help slots" and "slots --help" print
      // the same text. An unexpected argument still fails before any help is shown.
      help = true;
    } else if (arg == "--content" && i + 1 < argc) {
      // The test for a following argument keeps `++i` within argv. A trailing "--content" without
      // a value falls through to the unexpected-argument error.
      content = argv[++i];
    } else if (command == "playtest" && arg == "--all") {
      // Empties the list, dropping the levels named before it.
      playtest.levels.clear();
    } else if (command == "playtest" && (arg == "--chart" || arg == "--replays") && i + 1 < argc) {
      (arg == "--chart" ? playtest.chart : playtest.replays) = argv[++i];
    } else if (command == "playtest" && !arg.starts_with("-")) {
      playtest.levels.emplace_back(arg);
    } else if (arg == "--check" && (command == "layout" || command == "shapes")) {
      checkOnly = true;
    } else if (command == "grayscale" && arg == "--out" && i + 1 < argc) {
      grayOut = argv[++i];
    } else if (command.empty() && !arg.starts_with("-")) {
      // The first bare word becomes the command; later ones are operands, or an error for a
      // command that takes none, as in "check foo".
      command = arg;
    } else if ((command == "slots" || command == "layout" || command == "panels" ||
                command == "grayscale") &&
               !arg.starts_with("-")) {
      operands.emplace_back(arg);
    } else {
      std::cerr << "fizzrun-author: unexpected argument " << platform::quotedPrefix(arg) << '\n'
                << kUsage;
      return 2;
    }
  }
  if (help) {
    std::cout << (command == "slots"       ? kSlotsUsage
                  : command == "layout"    ? fizzrun::kLayoutHelp
                  : command == "panels"    ? fizzrun::kPanelsHelp
                  : command == "grayscale" ? fizzrun::kGrayscaleHelp
                  : command == "shapes"    ? fizzrun::kShapesHelp
                  : command == "playtest"  ? fizzrun::kPlaytestHelp
                                           : kUsage);
    // Returns before the operand counts are tested, so "slots --help" works without a FILE.
    return 0;
  }
  // Both registrations come before the dispatch, because content names its component types by
  // string and the commands below load that content.
  platform::registerPlatformComponents();
  fizzrun::registerGameComponents();
  if (command == "check") return check(content);
  if (command == "format") return format(content);
  if (command == "synth-clips") return synthClips(content);
  if (command == "slots") {
    if (operands.size() != 1) {
      std::cerr << "fizzrun-author: slots needs one FILE\n" << kSlotsUsage;
      return 2;
    }
    // FILE is used as a path as it was given; --content plays no part in it, and the same holds
    // for `panels`.
    return slots(operands[0]);
  }
  if (command == "panels") {
    if (operands.size() != 1) {
      std::cerr << "fizzrun-author: panels needs one FILE\n" << fizzrun::kPanelsHelp;
      return 2;
    }
    return panels(operands[0]);
  }
  if (command == "grayscale") {
    if (operands.empty()) {
      std::cerr << "fizzrun-author: grayscale needs a PICTURE\n" << fizzrun::kGrayscaleHelp;
      return 2;
    }
    return fizzrun::grayscale(operands, grayOut);
  }
  if (command == "layout") {
    // Two forms are accepted: --check without a template, or one template without --check.
    // Everything else, such as "layout", "layout a b" or "layout --check a", falls through to the
    // message.
    if (checkOnly && operands.empty()) return fizzrun::checkLevelCounts(content);
    if (!checkOnly && operands.size() == 1) return fizzrun::layoutLevel(content, operands[0]);
    std::cerr << "fizzrun-author layout: give one TEMPLATE, or --check alone\n"
              << fizzrun::kLayoutHelp;
    return 2;
  }
  if (command == "playtest") {
    // Set after parsing, so --content counts wherever it stood on the line.
    playtest.contentDir = content;
    return fizzrun::playtest(playtest);
  }
  if (command == "shapes")
    return checkOnly ? fizzrun::checkShapes(content) : fizzrun::applyShapes(content);
  // Reached when no command was given or its name matched none of the tests above.
  std::cerr << (command.empty()
                    ? std::string("fizzrun-author: no command")
                    : "fizzrun-author: unknown command " + platform::quotedPrefix(command))
            << '\n'
            << kUsage;
  return 2;
}

}  // namespace

// Every command says what went wrong in one line; anything the commands did not foresee too,
// rather than an abort.
int main(int argc, char** argv) {
  try {
    // The commands handle ContentError themselves; what arrives here is the rest, such as a
    // filesystem_error from a directory query made without an error code. It ends with status 2
    // like their own failures.
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "fizzrun-author: " << e.what() << '\n';
    return 2;
  }
}
