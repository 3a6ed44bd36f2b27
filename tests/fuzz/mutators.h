#pragma once
// Seeded mutators of what reaches the game from outside: a content folder, the stored texts of
// the progress store, a script. The same seed makes the same case, so any case a campaign finds
// can be made again on its own.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fizzrun_fuzz {

using Random = std::mt19937_64;

// The text of a JSON file with one to three of its values broken: a number past the double
// range, a value nested thousands deep, a text of bad UTF-8, a member removed or added, a list
// repeated, a wrong type; sometimes the text itself is then cut or has bytes changed.
std::string mutateJsonText(const std::string& text, Random& random);
// Any file's bytes with a few of them changed, cut short, or with large sizes written in.
std::string mutateBytes(std::string bytes, Random& random);

// Breaks one or two files of a copy of the game's content folder; returns what it did. Level
// templates, the gate and the scene are picked most, and their counts, panel numbers, skins and
// cutters' transforms often get the numbers at every limit.
std::string mutateContentFolder(const std::filesystem::path& folder, Random& random);

// An authoring command on a copy of the content folder made broken (a file as above), huge (a
// sparse file of hundreds of megabytes, a compact template past 16 MB once laid out), endless (a
// link to a device), non-regular (a FIFO, a folder named like a file) or looping (links back on
// themselves): `arguments` follow the program's name, CONTENT standing for the folder.
struct AuthoringCase {
  std::vector<std::string> arguments;
  std::string what;
};
AuthoringCase mutateAuthoringFolder(const std::filesystem::path& folder, Random& random);

// Stored texts by key, as the progress store would hold them: the loaded blocks' real records
// with some of them broken, or replaced with texts no save writes, or with counts, skins and
// balances at and past every limit.
std::vector<std::pair<std::string, std::string>> mutateStoredTexts(Random& random);

// A script of a few lines: real commands with words from the game's own names and numbers at
// and past every limit, some lines broken at the byte level. Commands that run frames get
// counts that keep a run short, so a run that does not end is the game's fault.
std::string mutateScript(Random& random);

}  // namespace fizzrun_fuzz
