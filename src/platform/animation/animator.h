#pragma once
// Plays authored clips on its object through a tiny list of states: each state plays one clip,
// and transitions move from a state (or from any) to another when a trigger is set, when a bool
// has a given value, or when the state's clip has played to its end. A trigger stays set until a
// transition uses it. Runs in the every-frame step, on scaled time, headless too.
//
//   { "type": "Animator",
//     "states": [{"name": "Idle", "clip": "bob"}, {"name": "Pop", "clip": "pop"}],
//     "transitions": [{"from": "Idle", "to": "Pop", "trigger": "Pop"},
//                     {"from": "Pop", "to": "Idle", "atEnd": true},
//                     {"from": "", "to": "Idle", "bool": "Calm", "value": true}] }
//
// The clip's colour track goes to the object's interface image when it has one, else to the
// material of its mesh renderer (shared: every renderer of that material changes with it).
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/content/assets.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace platform {

struct AnimatorState {
  std::string name;
  AssetRef<AnimationClip> clip;
};

struct AnimatorTransition {
  std::string from;  // a state's name; empty: from any other state
  std::string to;
  std::string trigger;  // fires when this trigger is set
  std::string boolean;  // or when this bool ("bool" in content) equals `value`
  bool value = true;
  bool atEnd = false;  // or when the current clip has played to its end
};

template <>
struct FieldCodec<AnimatorState> {
  static bool read(const Json& j, AnimatorState& out, const ReadContext& ctx, std::string& error);
  static Json write(const AnimatorState& s);
};
template <>
struct FieldCodec<AnimatorTransition> {
  static bool read(const Json& j, AnimatorTransition& out, const ReadContext& ctx,
                   std::string& error);
  static Json write(const AnimatorTransition& t);
};

class Animator : public Component {
 public:
  // Settings.
  std::vector<AnimatorState> states;  // the first is where it starts
  std::vector<AnimatorTransition> transitions;
  bool enabled = true;

  // State.
  std::string state;       // the current state's name
  float stateTime = 0.0f;  // scaled seconds in it

  static void describe(Schema<Animator>& s);
  void onSetUp() override;
  void onStep() override;

  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const;
  // For controls, which call with one argument.
  void SetBoolTrue(std::string name) { SetBool(name, true); }
  void SetBoolFalse(std::string name) { SetBool(name, false); }

  // Goes to a state at once, from its clip's start; unknown names are ignored.
  void Play(std::string stateName);
  // Takes whatever transition applies, moves time on by `seconds` and poses the object.
  void advance(float seconds);

 private:
  const AnimatorState* current() const;
  void enter(std::size_t stateIndex);
  void pose() const;

  std::size_t current_ = 0;
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::string> triggers_;  // set and not used yet
};

}  // namespace platform
