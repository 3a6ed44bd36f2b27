#pragma once
// Plays the game without window, GL or audio, one fixed frame time at a time, following a script.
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

class HeadlessDriver {
 public:
  HeadlessDriver(platform::FrameLoop& loop, float frameTime);

  // Exit status: 0 at the end (or `quit`), 1 on a failed expect or until, 2 on a bad line.
  int run(const std::vector<ScriptLine>& script);
  void runFrames(int count);
  // One JSON line, as `dump` prints it.
  platform::Json dump();
  platform::Json inspect(const platform::Object& object);

 private:
  enum class Outcome { Next, Failed, Bad, Quit };
  Outcome execute(const ScriptLine& line);
  Outcome fail(const ScriptLine& line, const std::string& why, Outcome outcome);
  Outcome expect(const ScriptLine& line);
  Outcome call(const ScriptLine& line);

  platform::FrameLoop& loop_;
  float frameTime_;
  Data data;
};

}  // namespace fizzrun
