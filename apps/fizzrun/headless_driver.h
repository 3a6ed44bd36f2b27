#pragma once
// Plays the game one fixed frame time at a time, following a script: without window, GL or audio,
// or in a window that shows every frame.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/data.h"
#include "platform/content/json_number.h"
#include "script.h"

namespace platform {
class FrameLoop;
class Object;
}  // namespace platform

namespace fizzrun {

// What a window adds to a scripted run, so it can be watched: screenshots, and an end when the
// window is closed (or has taken the screenshot it was opened for).
struct DriverWindow {
  std::function<bool(const std::string& file, std::string& why)> screenshot;
  std::function<bool()> finished;
};

// A value as one line of JSON, as `dump` and `inspect` print it. Text that is not UTF-8 (a file's
// name in a log line, say) shows U+FFFD where it breaks, rather than stopping the game.
std::string jsonLine(const platform::Json& value);

class HeadlessDriver {
 public:
  HeadlessDriver(platform::FrameLoop& loop, float frameTime);

  void attachWindow(DriverWindow window) { window_ = std::move(window); }

  // Exit status: 0 at the end (or `quit`, or the window finished), 1 on a failed expect or until,
  // 2 on a bad line.
  int run(const std::vector<ScriptLine>& script);
  // The script said `quit`: the game ends there, with no frames after it and no player taking over.
  bool quitAsked() const { return quitAsked_; }
  // False when the window finished before they all ran.
  bool runFrames(int count);
  // One JSON line, as `dump` prints it.
  platform::Json dump();
  // Prints a dump to standard output: the JSON line, or a readable summary of it (the first under
  // a header).
  void printDump();
  void printSummaries(bool summaries) { summaries_ = summaries; }
  // With summaries, the line that says how the run ended; nothing otherwise.
  void printEnding();
  platform::Json inspect(const platform::Object& object);

 private:
  // The buttons a player could tap now, by the names `click` takes.
  platform::Json buttonsToJson();
  friend std::span<const ScriptCommand> scriptCommands();
  using Outcome = ScriptOutcome;

  Outcome fail(const ScriptLine& line, const std::string& why, Outcome outcome);
  Outcome badNumber(const ScriptLine& line, const std::string& word);

  // One step per command, in the order of the table in headless_driver.cpp.
  Outcome frames(const ScriptLine& line);
  Outcome until(const ScriptLine& line);
  Outcome seconds(const ScriptLine& line);
  Outcome pointer(const ScriptLine& line);  // press and move
  Outcome release(const ScriptLine& line);
  Outcome drag(const ScriptLine& line);
  Outcome click(const ScriptLine& line);
  Outcome key(const ScriptLine& line);
  Outcome typeCommand(const ScriptLine& line);
  Outcome call(const ScriptLine& line);
  Outcome set(const ScriptLine& line);
  Outcome expect(const ScriptLine& line);
  Outcome dumpCommand(const ScriptLine& line);
  Outcome screenshot(const ScriptLine& line);
  Outcome inspectCommand(const ScriptLine& line);
  Outcome reload(const ScriptLine& line);
  Outcome quit(const ScriptLine& line);

  // The value `what` names and `text` read as that value's type; nothing, with `error` filled,
  // when `what` names nothing.
  struct Expectation {
    platform::Json actual;
    platform::Json expected;
  };
  // WHAT as PATH.REST, PATH the longest prefix that names an object; no object when none does.
  struct ObjectAndRest {
    platform::Object* object = nullptr;
    std::string rest;
  };
  ObjectAndRest splitAtObject(const std::string& what);
  std::optional<Expectation> lookUp(const std::string& what, const std::string& text,
                                    std::string& error);
  bool step();  // one frame; false once the window has finished

  platform::FrameLoop& loop_;
  float frameTime_;
  DriverWindow window_;
  void printSummary(const std::string& line);

  bool summaries_ = false;
  bool headerPrinted_ = false;
  bool quitAsked_ = false;
  Data data;
};

}  // namespace fizzrun
