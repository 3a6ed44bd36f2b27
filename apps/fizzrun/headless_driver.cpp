/*
 * Plays a parsed script against the game's frame loop, one line at a time. run() calls the member
 * function stored in each line's command; that handler queues input, steps frames, or reads and
 * changes game data, and its Outcome decides whether the script goes on. Game time moves only
 * through step(), so input queued by one line waits for a later line that runs frames, unless the
 * command steps by itself as `drag` and `click` do. `expect` and `inspect` share one JSON view of
 * objects, while `dump` gathers the blocks, panels, buttons and recent events.
 */
#include "headless_driver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include "block_values.h"
#include "dump_summary.h"
#include "platform/audio/sound_log.h"
#include "platform/content/assets.h"
#include "platform/content/component_registry.h"
#include "platform/content/control_binding.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/text_parse.h"
#include "platform/input/input.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_outbox.h"
#include "platform/services/haptics.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "run/player_behavior.h"

namespace fizzrun {
namespace {

using GameDataTypes::GameState;
using platform::Json;

Json vec(const platform::Vec3& v) {
  return Json::array(
      {platform::floatToJson(v.x), platform::floatToJson(v.y), platform::floatToJson(v.z)});
}

// Flushed line by line, so a program reading the output through a pipe gets each result as soon as
// it exists.
void print(const Json& line) { std::cout << jsonLine(line) << '\n' << std::flush; }

// The player's crowd as counts: followers seated in slots, hidden (parked or blown up), and
// leaving for the bottle, and the slots taken of all slots. Zeros without a player.
Json crowdToJson() {
  PlayerBehavior::CrowdCounts c;
  if (PlayerBehavior::instance) c = PlayerBehavior::instance->countCrowd();
  return Json{{"seated", c.seated},
              {"hidden", c.hidden},
              {"leaving", c.leaving},
              {"slotsTaken", c.slotsTaken},
              {"slots", c.slots}};
}

// Also used by `seconds`, both as the smallest frame limit and as the number of frames time may
// stand still.
constexpr int kDefaultUntilFrames = 3600;

// A button `click` can find: shown and pressable, as of the latest layout.
bool isShownButton(const platform::Button& button) {
  // Placement comes from the last layout, so callers run ui().layout() before asking.
  return button.isActive() && button.interactable && button.isPlaced();
}

// Where a tap on the button lands: its centre, when that is on the screen.
bool tapPoint(const platform::Button& button, platform::Vec2& centre) {
  centre = button.placement().pixels.centre();
  const platform::Input& in = platform::input();
  // The far edges are exclusive: on a screen 800 wide, a centre at 799.5 can be tapped and one at
  // 800 cannot.
  return centre.x >= 0.0f && centre.y >= 0.0f && centre.x < static_cast<float>(in.screenWidth()) &&
         centre.y < static_cast<float>(in.screenHeight());
}

}  // namespace

std::string jsonLine(const Json& value) {
  // An indent of -1 keeps the value on one line. Invalid UTF-8 is replaced, since the default
  // handler would throw on such a string.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

HeadlessDriver::HeadlessDriver(platform::FrameLoop& loop, float frameTime)
    : loop_(loop), frameTime_(frameTime) {}

// The frame runs before the window is asked, so the frame in which it closes still counts. Without
// a `finished` callback this never returns false.
bool HeadlessDriver::step() {
  loop_.runFrame(frameTime_);
  return !(window_.finished && window_.finished());
}

bool HeadlessDriver::runFrames(int count) {
  for (int i = 0; i < count; ++i)
    if (!step()) return false;
  return true;
}

// Stops at the first line that does not return Next. The result is 0 for a script that ran out or
// quit, 1 for a check or action that failed in the game, and 2 for a line that is itself wrong.
int HeadlessDriver::run(const std::vector<ScriptLine>& script) {
  for (const ScriptLine& line : script) {
    switch ((this->*line.command->run)(line)) {
      case Outcome::Next:
        break;
      case Outcome::Failed:
        return 1;
      case Outcome::Bad:
        return 2;
      case Outcome::Quit:
        return 0;
    }
  }
  return 0;
}

namespace {

// `until STATE` alone, or with `max N`.
bool untilWordsFit(const std::vector<std::string>& words) {
  // The count includes the command word. The table's range of 1 to 3 arguments would also let
  // through `until STATE max` and a third word other than "max", which this turns down.
  return words.size() == 2 || (words.size() == 4 && words[2] == "max");
}

}  // namespace

std::span<const ScriptCommand> scriptCommands() {
  using D = HeadlessDriver;
  // The two numbers are the fewest and the most words after the command. Handlers index line.words
  // by these counts without checking again, so a line must satisfy its row before run() sees it.
  static const ScriptCommand table[] = {
      {"frames", 1, 1, "frames N", &D::frames},
      {"until", 1, 3, "until STATE [max N]", &D::until, untilWordsFit},
      {"seconds", 1, 1, "seconds S", &D::seconds},
      {"press", 2, 2, "press X Y", &D::pointer},
      {"move", 2, 2, "move X Y", &D::pointer},
      {"release", 0, 0, "release", &D::release},
      {"drag", 5, 5, "drag X0 Y0 X1 Y1 N", &D::drag},
      {"click", 1, 1, "click NAME", &D::click},
      {"key", 1, 1, "key K", &D::key},
      {"type", 1, 1, "type TEXT", &D::typeCommand},
      {"call", 2, 3, "call PATH COMPONENT.OPERATION [ARG]", &D::call},
      {"set", 2, 2, "set BLOCK.FIELD VALUE", &D::set},
      {"expect", 2, 2, "expect BLOCK.FIELD VALUE", &D::expect},
      {"dump", 0, 0, "dump", &D::dumpCommand},
      {"screenshot", 1, 1, "screenshot FILE", &D::screenshot},
      {"inspect", 1, 1, "inspect PATH", &D::inspectCommand},
      {"reload", 0, 0, "reload", &D::reload},
      {"quit", 0, 0, "quit", &D::quit},
  };
  return table;
}

// Returns the outcome it was given, so a handler can report and leave in one statement.
HeadlessDriver::Outcome HeadlessDriver::fail(const ScriptLine& line, const std::string& why,
                                             Outcome outcome) {
  platform::log::error("script line " + std::to_string(line.number) + ": " + why);
  return outcome;
}

HeadlessDriver::Outcome HeadlessDriver::badNumber(const ScriptLine& line, const std::string& word) {
  return fail(line, platform::quotedPrefix(word) + " is not a number here", Outcome::Bad);
}

HeadlessDriver::Outcome HeadlessDriver::frames(const ScriptLine& line) {
  int n;
  if (!platform::parseNumber(line.words[1], n) || n < 0) return badNumber(line, line.words[1]);
  // Frames stop short only when the window has finished, which ends the script as a quit and not
  // as a failure.
  return runFrames(n) ? Outcome::Next : Outcome::Quit;
}

HeadlessDriver::Outcome HeadlessDriver::until(const ScriptLine& line) {
  const auto& w = line.words;
  const std::optional<GameState> target = platform::parseEnum<GameState>(w[1]);
  if (!target) return fail(line, "unknown state " + platform::quotedPrefix(w[1]), Outcome::Bad);
  int max = kDefaultUntilFrames;
  if (w.size() == 4 && (!platform::parseNumber(w[3], max) || max < 0)) return badNumber(line, w[3]);
  // The state is tested before each frame, so a state already reached costs no frames and `max 0`
  // is a plain check. With `max 5`, the state after the fifth frame still counts.
  for (int i = 0; data.GameStateData().currentState != *target; ++i) {
    if (i >= max)
      return fail(line,
                  "until " + w[1] + ": still " +
                      std::string(platform::enumName(data.GameStateData().currentState)) +
                      " after " + std::to_string(max) + " frames",
                  Outcome::Failed);
    if (!step()) return Outcome::Quit;
  }
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::seconds(const ScriptLine& line) {
  float s;
  if (!platform::parseNumber(line.words[1], s) || s < 0) return badNumber(line, line.words[1]);
  // The target is in scaled game time, so a time scale of 0.5 takes about twice as many frames as
  // a scale of 1.
  const double end = loop_.time().time + s;
  // A hundred times the frames a time scale of 1 needs, worked out in doubles and held in 64
  // bits, so no length of time overflows it; time that stands still (time scale 0) fails
  // sooner, once it has not moved for as many frames as `until` waits by default.
  const double frameCap = std::max(double{kDefaultUntilFrames}, 100.0 * s / frameTime_);
  // Converting a double beyond the 64-bit range is undefined, so anything from 9e18 up becomes the
  // largest integer instead.
  const std::int64_t limit = frameCap < 9e18 ? static_cast<std::int64_t>(frameCap) : INT64_MAX;
  int framesStill = 0;
  // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
  // frame too many.
  for (std::int64_t i = 0; loop_.time().time + 1e-6 < end; ++i) {
    if (framesStill >= kDefaultUntilFrames)
      return fail(line, "seconds: scaled time is not advancing", Outcome::Failed);
    if (i >= limit)
      return fail(line, "seconds: scaled time advances too slowly to get there", Outcome::Failed);
    const double before = loop_.time().time;
    if (!step()) return Outcome::Quit;
    // Only frames in a row count as still; a single frame that moves the clock starts the count
    // again.
    framesStill = loop_.time().time == before ? framesStill + 1 : 0;
  }
  return Outcome::Next;
}

// Serves both `press` and `move`, told apart by the command word. No frame runs here, so the game
// sees the pointer only once a later line steps.
HeadlessDriver::Outcome HeadlessDriver::pointer(const ScriptLine& line) {
  const auto& w = line.words;
  float x, y;
  if (!platform::parseNumber(w[1], x)) return badNumber(line, w[1]);
  if (!platform::parseNumber(w[2], y)) return badNumber(line, w[2]);
  if (w[0] == "press")
    platform::input().queuePress({x, y});
  else
    platform::input().queueMove({x, y});
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::release(const ScriptLine&) {
  platform::input().queueRelease();
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::drag(const ScriptLine& line) {
  const auto& w = line.words;
  // The words are X0 Y0 X1 Y1 in order, shifted by one for the command word.
  float v[4];
  for (int i = 0; i < 4; ++i)
    if (!platform::parseNumber(w[static_cast<size_t>(i + 1)], v[i]))
      return badNumber(line, w[static_cast<size_t>(i + 1)]);
  int n;
  // At least one move is needed, as N divides the path below.
  if (!platform::parseNumber(w[5], n) || n < 1) return badNumber(line, w[5]);
  // The press is seen at the start point; then N equal moves, one per frame.
  const platform::Vec2 from{v[0], v[1]}, to{v[2], v[3]};
  platform::input().queuePress(from);
  if (!step()) return Outcome::Quit;
  // `drag 0 0 100 0 4` moves to 25, 50, 75 and 100, so the whole drag takes five frames including
  // the press. No release is queued: the pointer stays down until a `release` line.
  for (int i = 1; i <= n; ++i) {
    platform::input().queueMove(from +
                                (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
    if (!step()) return Outcome::Quit;
  }
  return Outcome::Next;
}

// Like the pointer commands, this only queues; the key needs a following frame to take effect.
HeadlessDriver::Outcome HeadlessDriver::key(const ScriptLine& line) {
  platform::input().queueKey(line.words[1]);
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::typeCommand(const ScriptLine& line) {
  platform::input().queueText(line.words[1]);
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::dumpCommand(const ScriptLine&) {
  printDump();
  return Outcome::Next;
}

// An object that is not in the scene is Failed rather than Bad, because the same line may be right
// at another moment of the run.
HeadlessDriver::Outcome HeadlessDriver::inspectCommand(const ScriptLine& line) {
  const platform::Object* o = loop_.scene().find(line.words[1]);
  if (!o)
    return fail(line, "inspect: no object " + platform::quotedPrefix(line.words[1]),
                Outcome::Failed);
  print(inspect(*o));
  return Outcome::Next;
}

// The end-of-frame work is run directly after the request, with no step() between, so the reload
// does not wait for a game frame and the next line follows straight on.
HeadlessDriver::Outcome HeadlessDriver::reload(const ScriptLine&) {
  loop_.scene().requestReload();
  loop_.scene().runEndOfFrame();
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::quit(const ScriptLine&) {
  // Sets this quit apart from a window that closed, which also gives Outcome::Quit but leaves the
  // flag alone.
  quitAsked_ = true;
  return Outcome::Quit;
}

// Resolves object, type, operation and component in turn before anything is invoked. A missing
// object or component depends on the scene and is Failed; an unknown type or operation, or an
// argument that does not fit, is a mistake in the script and is Bad.
HeadlessDriver::Outcome HeadlessDriver::call(const ScriptLine& line) {
  const auto& w = line.words;
  platform::Object* o = loop_.scene().find(w[1]);
  if (!o) return fail(line, "call: no object " + platform::quotedPrefix(w[1]), Outcome::Failed);
  // The path is a word of its own, so dots in object names do not disturb this split.
  const auto dot = w[2].find('.');
  if (dot == std::string::npos) return fail(line, "expected COMPONENT.OPERATION", Outcome::Bad);
  const std::string typeName = w[2].substr(0, dot), opName = w[2].substr(dot + 1);
  const platform::ComponentType* type = platform::componentRegistry().find(typeName);
  if (!type)
    return fail(line, "unknown component type " + platform::quotedPrefix(typeName), Outcome::Bad);
  const platform::Operation* op = type->schema->operation(opName);
  if (!op) return fail(line, "unknown operation " + platform::quotedPrefix(w[2]), Outcome::Bad);
  platform::Component* target = platform::findComponentOfType(*o, *type);
  if (!target)
    return fail(line, "call: " + platform::quotedPrefix(w[1]) + " has no " + typeName,
                Outcome::Failed);
  platform::Argument argument;
  std::string error;
  // An omitted argument is passed as empty text, and argumentFromText decides whether the
  // operation accepts that.
  if (!platform::argumentFromText(*op, w.size() > 3 ? w[3] : std::string(), loop_.scene(), argument,
                                  error))
    return fail(line, w[2] + ": " + error, Outcome::Bad);
  op->invoke(*target, argument);
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::click(const ScriptLine& line) {
  const std::string& name = line.words[1];
  const std::string what = "click " + name + ": ";
  // Where the buttons are now: a script may have changed the interface since the last frame.
  platform::ui().layout();
  std::vector<platform::Button*> buttons;
  // A button matches by plain name or by full path. Hidden and disabled ones are dropped before
  // counting, so a hidden namesake does not make the name ambiguous.
  loop_.scene().forEachObject([&](platform::Object& o) {
    if (o.name() != name && loop_.scene().pathOf(o) != name) return;
    if (auto* button = o.getComponent<platform::Button>(); button && isShownButton(*button))
      buttons.push_back(button);
  });
  if (buttons.empty())
    return fail(line, what + "no active, interactable button of that name", Outcome::Failed);
  if (buttons.size() > 1)
    return fail(line, what + std::to_string(buttons.size()) + " buttons carry that name",
                Outcome::Failed);
  platform::Button& button = *buttons.front();
  platform::Vec2 centre;
  if (!tapPoint(button, centre))
    return fail(line, what + "its centre is off the screen", Outcome::Failed);
  // Being shown is not enough: the topmost control at the centre must be this very button, or the
  // tap would land on something else. A null result means that a panel swallows the press there.
  if (const platform::Control* top = platform::ui().controlAt(centre); top != &button)
    return fail(line,
                what + "its centre is covered by " +
                    (top ? "\"" + loop_.scene().pathOf(top->object()) + "\""
                         : std::string("a panel that blocks presses")),
                Outcome::Failed);
  // A tap: down in one frame, up in the next.
  platform::input().queuePress(centre);
  // The press needs a frame of its own before the release is queued, so a click always moves the
  // game on by two frames unless the window finishes first.
  if (!step()) return Outcome::Quit;
  platform::input().queueRelease();
  if (!step()) return Outcome::Quit;
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::screenshot(const ScriptLine& line) {
  // The callback is empty when no window is attached, and that has to be checked because calling
  // an empty std::function throws.
  if (!window_.screenshot)
    return fail(line,
                "screenshot: --headless runs have no window to take it from (run without "
                "--headless; SDL_VIDEODRIVER=offscreen needs no display)",
                Outcome::Failed);
  std::string why;
  if (!window_.screenshot(line.words[1], why))
    return fail(line, "screenshot " + platform::quotedPrefix(line.words[1]) + ": " + why,
                Outcome::Failed);
  return Outcome::Next;
}

HeadlessDriver::Outcome HeadlessDriver::expect(const ScriptLine& line) {
  std::string what = line.words[1];
  // A trailing .x, .y, .z or .w picks one coordinate of a vector.
  int axis = -1;
  // Only a note is taken here; the full name is looked up first, so a field that is really called
  // "x" wins over a coordinate.
  if (what.size() > 2 && what[what.size() - 2] == '.') {
    const auto at = std::string_view("xyzw").find(what.back());
    if (at != std::string_view::npos) axis = static_cast<int>(at);
  }
  std::string error;
  std::optional<Expectation> e = lookUp(what, line.words[2], error);
  // For `Ball.position.y` the full name fails, `Ball.position` gives an array such as [1, 2, 3],
  // and axis 1 picks 2. The empty text is a placeholder, as only the actual value is used. If the
  // array is too short, as with .w on a position, the first look-up's error is reported.
  if (!e && axis >= 0) {
    std::string wholeError;
    const auto whole = lookUp(what.substr(0, what.size() - 2), "", wholeError);
    if (whole && whole->actual.is_array() && static_cast<std::size_t>(axis) < whole->actual.size())
      e = Expectation{whole->actual[static_cast<std::size_t>(axis)], valueFromText(line.words[2])};
  }
  if (!e) return fail(line, error, Outcome::Bad);
  // NaN equals nothing and infinities are no game value: such an expectation is a slip.
  if (!e->actual.is_string() && platform::isNonFiniteNumber(line.words[2]))
    return fail(line, platform::quotedPrefix(line.words[2]) + " is not a finite number",
                Outcome::Bad);
  if (!valuesMatch(e->actual, e->expected))
    return fail(
        line,
        "expect " + what + ": expected " + jsonLine(e->expected) + ", got " + jsonLine(e->actual),
        Outcome::Failed);
  return Outcome::Next;
}

// Finds the actual value and reads `text` to suit it. Names are tried in a fixed order: the time
// scale, the crowd counts, block fields, then scene objects. An unknown crowd key or block field
// falls through to the later kinds, and `error` is set only when the last one fails.
std::optional<HeadlessDriver::Expectation> HeadlessDriver::lookUp(const std::string& what,
                                                                  const std::string& text,
                                                                  std::string& error) {
  if (what == "Time.timeScale")
    return Expectation{platform::floatToJson(loop_.time().timeScale), valueFromText(text)};
  if (what.starts_with("crowd.")) {
    const Json crowd = crowdToJson();
    const std::string key = what.substr(6);
    if (crowd.contains(key)) return Expectation{crowd[key], valueFromText(text)};
  }
  const auto dot = what.find('.');
  if (dot != std::string::npos) {
    const std::string_view block = std::string_view(what).substr(0, dot);
    const std::string_view field = std::string_view(what).substr(dot + 1);
    if (std::optional<Json> value = blockFieldToJson(data, block, field)) {
      // A block field's expected value reads by the field's type, as `set` reads it.
      const SceneIds ids(loop_.scene());
      // Passing the text through the codec brings it into the form blockFieldToJson shows, so an
      // enum given by number compares equal to its name. Text that does not fit is compared by its
      // plain value and does not make the line Bad.
      auto typed = blockValueFromText(data, block, field, text,
                                      platform::ReadContext{ids, platform::assets(), true});
      return Expectation{*value, typed ? *typed : valueFromText(text)};
    }
  }
  // PATH.FIELD: FIELD is one of inspect's keys or Component.setting.
  const auto [o, field] = splitAtObject(what);
  if (!o) {
    error = "expect: " + what + " names no field or object";
    return std::nullopt;
  }
  const Json facts = inspect(*o);
  std::optional<Json> value;
  const auto sub = field.find('.');
  if (sub == std::string::npos) {
    // The component list is not comparable as one value; its settings are reached through the
    // dotted form.
    if (facts.contains(field) && field != "components") value = facts[field];
  } else {
    // Everything after the first dot must be a key of the component's JSON, so a coordinate such
    // as Body.offset.x finds nothing here and is left to expect().
    for (const Json& c : facts["components"])
      if (c["type"] == field.substr(0, sub) && c.contains(field.substr(sub + 1)))
        value = c[field.substr(sub + 1)];
  }
  if (!value) {
    error = "expect: " + what + " names no field";
    return std::nullopt;
  }
  // A text setting reads as written, even when it looks like a number.
  return Expectation{*value, value->is_string() ? Json(text) : valueFromText(text)};
}

// Returns the object and the text after the dot, or a null object when no prefix names one. For
// `Root/A.Body.mass` it tries `Root/A.Body`, then `Root/A`, and leaves `Body.mass`. The test for
// cut > 0 keeps cut - 1 from wrapping round.
HeadlessDriver::ObjectAndRest HeadlessDriver::splitAtObject(const std::string& what) {
  // The longest prefix wins, so an object named with a dot is still found.
  for (auto cut = what.rfind('.'); cut != std::string::npos && cut > 0;
       cut = what.rfind('.', cut - 1))
    if (platform::Object* o = loop_.scene().find(std::string_view(what).substr(0, cut)))
      return {o, what.substr(cut + 1)};
  return {};
}

// Writes straight into the running game, with no frame in between, so the next line sees the new
// value. Every failure here is Bad, a missing object included.
HeadlessDriver::Outcome HeadlessDriver::set(const ScriptLine& line) {
  const std::string& what = line.words[1];
  const std::string& text = line.words[2];
  const auto dot = what.find('.');
  if (dot == std::string::npos) return fail(line, "expected BLOCK.FIELD", Outcome::Bad);
  std::string error;
  const std::string_view head = std::string_view(what).substr(0, dot);
  // The time scale belongs to the frame loop and not to a block, so it is handled first. Zero is
  // allowed and stops scaled time; negative values are refused.
  if (what == "Time.timeScale") {
    float scale;
    if (!platform::parseNumber(text, scale) || scale < 0)
      return fail(line, platform::quotedPrefix(text) + " is not a time scale", Outcome::Bad);
    loop_.time().timeScale = scale;
    return Outcome::Next;
  }
  const SceneIds ids(loop_.scene());
  const platform::ReadContext context{ids, platform::assets(), true};
  // Once the head is a block's name the line is settled there: an unknown field is an error, and
  // no object of the same name is tried, unlike in lookUp().
  if (isBlockName(data, head)) {
    if (!setBlockField(data, head, std::string_view(what).substr(dot + 1), text, context, error))
      return fail(line, error, Outcome::Bad);
    return Outcome::Next;
  }
  // PATH.COMPONENT.FIELD
  const auto [o, rest] = splitAtObject(what);
  if (!o) return fail(line, "set: " + what + " names no block field or object", Outcome::Bad);
  const auto sub = rest.find('.');
  const platform::ComponentType* type =
      sub == std::string::npos ? nullptr : platform::componentRegistry().find(rest.substr(0, sub));
  // Each step yields null if the one before did, so a missing dot, type, component or field all
  // end in the one message below. The second substr runs only when a component was found, which
  // means `sub` is a real position.
  platform::Component* c = type ? platform::findComponentOfType(*o, *type) : nullptr;
  const platform::SettingField* field =
      c && type->schema ? type->schema->field(rest.substr(sub + 1)) : nullptr;
  if (!field) return fail(line, "set: " + what + " names no component field", Outcome::Bad);
  if (!readWord(*field, text, *c, context, error))
    return fail(line, "set " + what + ": " + error, Outcome::Bad);
  return Outcome::Next;
}

// The header appears once, before the first summary line, whether that comes from a `dump` or from
// the ending.
void HeadlessDriver::printSummary(const std::string& line) {
  if (!headerPrinted_) std::cout << dumpSummaryHeader() << '\n';
  headerPrinted_ = true;
  std::cout << line << '\n' << std::flush;
}

void HeadlessDriver::printDump() {
  const Json d = dump();
  if (summaries_)
    printSummary(dumpSummary(d));
  else
    print(d);
}

void HeadlessDriver::printEnding() {
  // Silent without summaries, so that output made of JSON lines stays JSON throughout.
  if (summaries_) printSummary(runEnding(dump()));
}

// The keys written here are what dumpSummary() and runEnding() read, so renaming one means
// changing those too.
Json HeadlessDriver::dump() {
  const platform::Time& t = loop_.time();
  Json out = Json::object();
  out["frame"] = t.frameCount;
  // The clock is kept as a double and narrowed for display. A time beyond a float's range comes
  // out as null, which the summary shows as infinite.
  out["time"] = platform::floatToJson(static_cast<float>(t.time));
  out["timeScale"] = platform::floatToJson(t.timeScale);
  out["state"] = std::string(platform::enumName(data.GameStateData().currentState));
  out["blocks"] = blocksToJson(data);
  out["crowd"] = crowdToJson();
  Json panels = Json::array();
  const std::vector<platform::ObjectRef>& registry = data.UIData().uiPanels;
  // The index doubles as the UIPanel value, so it is bounded by the enum as well as by the
  // registry. Slots with no object are skipped, and a panel under an inactive parent does not
  // count as open.
  for (std::size_t i = 0; i < registry.size() && i < platform::enumCount<GameDataTypes::UIPanel>;
       ++i)
    if (registry[i] && registry[i]->activeInHierarchy())
      panels.push_back(platform::enumName(static_cast<GameDataTypes::UIPanel>(i)));
  out["panels"] = std::move(panels);
  out["buttons"] = buttonsToJson();
  Json sounds = Json::array();
  for (const platform::SoundRequest& r : platform::takeRecentSoundRequests())
    sounds.push_back({{"frame", r.frame},
                      {"source", r.source},
                      {"clip", r.clip},
                      {"call", r.once ? "playOnce" : "play"},
                      {"muted", r.muted}});
  out["sounds"] = std::move(sounds);
  Json haptics = Json::array();
  for (const platform::HapticRequest& r : platform::haptics().takeRecent())
    haptics.push_back({{"frame", r.frame},
                       {"impact", std::string(platform::enumName(r.impact))},
                       {"felt", r.felt}});
  out["haptics"] = std::move(haptics);
  Json log = Json::array();
  for (const auto& l : platform::log::takeRecent()) log.push_back(l.shown());
  out["log"] = std::move(log);
  Json analytics = Json::array();
  for (Json& report : platform::takeRecentReports()) {
    // The wall-clock stamp stays in the outbox: two runs of one script must print the same.
    report.erase("time");
    analytics.push_back(std::move(report));
  }
  out["analytics"] = std::move(analytics);
  return out;
}

Json HeadlessDriver::buttonsToJson() {
  // What a player could tap now: the shown buttons whose centre is on screen and on top, each by
  // the name `click` takes, its path where another shown button shares the name.
  platform::ui().layout();
  // Collected in full before any are filtered, because the name check below needs all shown
  // buttons.
  std::vector<platform::Button*> shown;
  loop_.scene().forEachObject([&](platform::Object& o) {
    if (auto* button = o.getComponent<platform::Button>(); button && isShownButton(*button))
      shown.push_back(button);
  });
  Json out = Json::array();
  for (const platform::Button* button : shown) {
    platform::Vec2 centre;
    if (!tapPoint(*button, centre) || platform::ui().controlAt(centre) != button) continue;
    const std::string& name = button->object().name();
    // Counted over every shown button, even those covered or off the screen, because `click`
    // counts them too and would call the bare name ambiguous.
    const bool shared = std::count_if(shown.begin(), shown.end(), [&](const platform::Button* b) {
                          return b->object().name() == name;
                        }) > 1;
    out.push_back(shared ? loop_.scene().pathOf(button->object()) : name);
  }
  return out;
}

// The keys of this object are also the field names `expect PATH.FIELD` accepts, so a new entry
// here can be tested from scripts at once.
Json HeadlessDriver::inspect(const platform::Object& object) {
  const platform::Node& n = object.node();
  const platform::Quat q = n.rotation();
  Json out = Json::object();
  out["path"] = loop_.scene().pathOf(object);
  out["active"] = object.activeSelf();
  out["activeInHierarchy"] = object.activeInHierarchy();
  out["tag"] = object.tag();
  out["layer"] = object.layer();
  out["position"] = vec(n.position());
  // In x, y, z, w order, matching the letters expect() uses to pick a coordinate.
  out["rotation"] = Json::array({platform::floatToJson(q.x), platform::floatToJson(q.y),
                                 platform::floatToJson(q.z), platform::floatToJson(q.w)});
  out["scale"] = vec(n.worldScale());
  out["localPosition"] = vec(n.localPosition());
  Json components = Json::array();
  for (const auto& c : object.components()) {
    Json entry = Json::object();
    entry["type"] = c->type().name;
    // A component without a schema is still listed, with its type as the only entry. Settings sit
    // beside "type" in the same object, which is where lookUp() searches for them.
    if (c->type().schema) {
      // Held in a local: a range-for over items() of a temporary would outlive the temporary.
      const Json fields = c->type().schema->toJson(*c);
      for (const auto& [key, value] : fields.items()) entry[key] = value;
    }
    components.push_back(std::move(entry));
  }
  out["components"] = std::move(components);
  return out;
}

}  // namespace fizzrun
