/*
 * C functions through which the page inspects and steers the running game, by way of one shared
 * driver pointer. Until exposeToPage sets it, dump and inspect answer JSON `null` and a script
 * returns 2; the sound query needs no driver. The text answers share one static string, so each
 * call overwrites the last.
 */
#include "web_hooks.h"

#include <sstream>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"

namespace fizzrun {
namespace {

// Not owned and not reset here, so the driver must outlive every later hook call.
HeadlessDriver* exposed = nullptr;

// The last answer, kept until the next call: the page copies it out right away.
const char* answer(std::string text) {
  static std::string last;
  last = std::move(text);
  return last.c_str();
}

}  // namespace

void exposeToPage(HeadlessDriver& driver) { exposed = &driver; }

}  // namespace fizzrun

extern "C" {

const char* fizzrun_dump() {
  return fizzrun::answer(fizzrun::exposed ? fizzrun::jsonLine(fizzrun::exposed->dump()) : "null");
}

const char* fizzrun_inspect(const char* name) {
  if (!fizzrun::exposed || !platform::FrameLoop::exists()) return fizzrun::answer("null");
  const platform::Object* o = platform::FrameLoop::current().scene().find(name);
  return fizzrun::answer(o ? fizzrun::jsonLine(fizzrun::exposed->inspect(*o)) : "null");
}

const char* fizzrun_sound() {
  const platform::AudioOutput& output = platform::audioOutput();
  return fizzrun::answer("{\"audible\":" + std::string(output.isAudible() ? "true" : "false") +
                         ",\"playingVoices\":" + std::to_string(output.playingVoices()) + "}");
}

int fizzrun_script(const char* lines) {
  if (!fizzrun::exposed) return 2;
  std::istringstream in(lines);
  std::string error;
  const auto script = fizzrun::readScript(in, error);
  if (!script) {
    platform::log::error(error);
    return 2;
  }
  return fizzrun::exposed->run(*script);
}

}  // extern "C"
