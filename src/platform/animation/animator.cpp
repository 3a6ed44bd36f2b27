/*
 * Runs an object's animation as a state machine: each enabled step takes at most one transition,
 * adds to the state's time and writes the clip's values to the node and to its image or mesh.
 * Triggers and bools set by callers wait in lists until advance reads them. The codecs carry
 * states and transitions to and from JSON, and reading refuses those that could not work, such as
 * a state without a name.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "platform/ui/image.h"

namespace platform {

namespace {

// A missing key counts as success and leaves `out` as it was; only a value that is not text fails.
bool readText(const Json& j, const char* key, std::string& out, std::string& error) {
  if (!j.contains(key)) return true;
  if (!j[key].is_string()) return codec_detail::fail(error, std::string(key) + " as text", j[key]);
  out = j[key].get<std::string>();
  return true;
}

// Makes a misspelt member an error instead of a setting silently ignored.
bool onlyMembers(const Json& j, std::initializer_list<std::string_view> known, std::string& error) {
  for (const auto& [member, value] : j.items())
    if (std::find(known.begin(), known.end(), member) == known.end()) {
      error = "unknown member \"" + member + "\"";
      return false;
    }
  return true;
}

}  // namespace

bool FieldCodec<AnimatorState>::read(const Json& j, AnimatorState& out, const ReadContext& ctx,
                                     std::string& error) {
  if (!j.is_object()) return codec_detail::fail(error, "a state {\"name\", \"clip\"}", j);
  if (!onlyMembers(j, {"name", "clip"}, error) || !readText(j, "name", out.name, error))
    return false;
  if (out.name.empty()) return codec_detail::fail(error, "a state with a name", j);
  if (!j.contains("clip")) return codec_detail::fail(error, "a state with a clip", j);
  return FieldCodec<AssetRef<AnimationClip>>::read(j["clip"], out.clip, ctx, error);
}

Json FieldCodec<AnimatorState>::write(const AnimatorState& s) {
  return Json{{"name", s.name}, {"clip", FieldCodec<AssetRef<AnimationClip>>::write(s.clip)}};
}

// An empty "from" is accepted and means any state. Whether "to" names an existing state is not
// checked here; advance passes over a transition whose target it can't find.
bool FieldCodec<AnimatorTransition>::read(const Json& j, AnimatorTransition& out,
                                          const ReadContext&, std::string& error) {
  if (!j.is_object()) return codec_detail::fail(error, "a transition {\"from\", \"to\", ...}", j);
  if (!onlyMembers(j, {"from", "to", "trigger", "bool", "value", "atEnd"}, error) ||
      !readText(j, "from", out.from, error) || !readText(j, "to", out.to, error) ||
      !readText(j, "trigger", out.trigger, error) || !readText(j, "bool", out.boolean, error))
    return false;
  for (const char* flag : {"value", "atEnd"})
    if (j.contains(flag)) {
      if (!j[flag].is_boolean()) return codec_detail::fail(error, "true or false", j[flag]);
      (std::string_view(flag) == "value" ? out.value : out.atEnd) = j[flag].get<bool>();
    }
  if (out.to.empty()) return codec_detail::fail(error, "a transition with a \"to\" state", j);
  // With none of the three conditions, the transition would hold on every step.
  if (out.trigger.empty() && out.boolean.empty() && !out.atEnd)
    return codec_detail::fail(error, "a transition with a trigger, a bool or atEnd", j);
  return true;
}

Json FieldCodec<AnimatorTransition>::write(const AnimatorTransition& t) {
  Json j{{"from", t.from}, {"to", t.to}};
  if (!t.trigger.empty()) j["trigger"] = t.trigger;
  // "value" is written only beside a bool, because advance reads it only then.
  if (!t.boolean.empty()) {
    j["bool"] = t.boolean;
    j["value"] = t.value;
  }
  if (t.atEnd) j["atEnd"] = true;
  return j;
}

void Animator::describe(Schema<Animator>& s) {
  s.setting("states", &Animator::states);
  s.setting("transitions", &Animator::transitions);
  s.setting("enabled", &Animator::enabled);
  s.state("state", &Animator::state);
  s.state("stateTime", &Animator::stateTime);
  s.operation("SetTrigger", &Animator::SetTrigger);
  s.operation("ResetTrigger", &Animator::ResetTrigger);
  s.operation("SetBoolTrue", &Animator::SetBoolTrue);
  s.operation("SetBoolFalse", &Animator::SetBoolFalse);
  s.operation("Play", &Animator::Play);
}

// The first listed state is the start. Posing at once shows its first keys before any step, even
// when `enabled` is false.
void Animator::onSetUp() {
  if (!states.empty()) enter(0);
  pose();
}

void Animator::onStep() {
  if (enabled) advance(time().deltaTime);
}

void Animator::SetTrigger(std::string name) {
  // A trigger is held once, so setting it twice before a step fires one transition, not two.
  if (!IsTriggerSet(name)) triggers_.push_back(std::move(name));
}

void Animator::ResetTrigger(std::string name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetBool(const std::string& name, bool value) {
  for (auto& [key, held] : bools_)
    if (key == name) {
      held = value;
      return;
    }
  bools_.emplace_back(name, value);
}

// A bool never set reads as false, so a transition waiting for false can hold from the start.
bool Animator::GetBool(const std::string& name) const {
  for (const auto& [key, held] : bools_)
    if (key == name) return held;
  return false;
}

// Jumps without regard to transitions and leaves set triggers waiting. Playing the current state
// restarts it; an unknown name changes nothing.
void Animator::Play(std::string stateName) {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) {
      enter(i);
      pose();
      return;
    }
}

const AnimatorState* Animator::current() const {
  return current_ < states.size() ? &states[current_] : nullptr;
}

// The index must be within `states`; it is not checked here.
void Animator::enter(std::size_t stateIndex) {
  current_ = stateIndex;
  state = states[stateIndex].name;
  stateTime = 0.0f;
}

void Animator::advance(float seconds) {
  const AnimatorState* now = current();
  if (!now) return;
  // One transition a frame at most, the first listed that holds.
  for (const AnimatorTransition& t : transitions) {
    // Without a "from", the transition applies in every state but its own target, or a bool that
    // stays true would restart that state on each step. Naming the same state in both allows a
    // restart.
    if (t.from.empty() ? t.to == now->name : t.from != now->name) continue;
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) continue;
    if (!t.boolean.empty() && GetBool(t.boolean) != t.value) continue;
    // Tests the time reached by the previous step, so the clip's end is shown before the state
    // changes. A looping clip, or a state with no clip, never passes.
    if (t.atEnd && !(now->clip && now->clip->finished(stateTime))) continue;
    const auto next = std::find_if(states.begin(), states.end(),
                                   [&](const AnimatorState& s) { return s.name == t.to; });
    if (next == states.end()) continue;
    // The trigger is spent only now that the target is found. Triggers of other transitions stay
    // set and may fire in a later state.
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
    enter(static_cast<std::size_t>(next - states.begin()));
    break;
  }
  // Added after a change as well, so with a step of 0.02 s a new state is first posed at 0.02, not
  // 0.
  stateTime += std::max(seconds, 0.0f);
  pose();
}

void Animator::pose() const {
  const AnimatorState* now = current();
  if (!now || !now->clip) return;
  const AnimationClip& clip = *now->clip;
  const float t = clip.localTime(stateTime);
  Node& n = node();
  // A track without keys is skipped, since its at() would return a default value and overwrite
  // what the object has.
  if (!clip.scale.empty()) n.setLocalScale(clip.scale.at(t));
  if (!clip.position.empty()) n.setLocalPosition(clip.position.at(t));
  if (!clip.rotation.empty()) n.setLocalEulerAngles(clip.rotation.at(t));
  if (clip.color.empty()) return;
  const Color c = clip.color.at(t);
  // An image takes the colour first; a mesh on the same object gets it only when there is no
  // image.
  if (Image* image = object().getComponent<Image>())
    image->color = c;
  else if (MeshRenderer* renderer = object().getComponent<MeshRenderer>())
    renderer->material().color = c;
}

}  // namespace platform
