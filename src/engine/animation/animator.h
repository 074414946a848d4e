#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/animation/clip.h"
#include "engine/audio/sound_ref.h"
#include "engine/scene/component.h"

namespace engine {

/// Named clips, shared by every clone of the template that lists them.
struct ClipSet {
  std::shared_ptr<const StringMap<Clip>> clips;

  /// A clip named "*-Drop" answers for any name that ends in "-Drop".
  const Clip* Find(std::string_view name) const;
  void Read(const Value& value, const ReadContext& context);
};

/// Plays one named clip at a time on its object and those below it. What a clip animates returns to the value that it
/// had before once another clip plays or the object is deactivated.
class Animator : public Component {
  COMPONENT(Animator, Component)

  ClipSet clips;
  /// Played at every activation.
  std::string start;
  float speed = 1;
  bool realTime = false;

  /// From its start, or from that share of it. An unknown state is reported as missing.
  void Play(const std::string& state, float normalizedTime);
  void Play(const std::string& state) { Play(state, 0); }
  /// Plays nothing, forgets flags and triggers, and puts back what was animated.
  void ResetToDefaults();
  void SetBool(const std::string& flag, bool value);
  /// Stays set until a clip's `when` takes it.
  void SetTrigger(const std::string& trigger) { triggers_.insert(trigger); }

  bool HasState(std::string_view state) const { return clips.Find(state) != nullptr; }
  const std::string& CurrentState() const { return state_; }
  /// 0 at the start of the current state; it runs past 1.
  float NormalizedTime() const { return playhead_.NormalizedTime(); }
  bool HasEnded() const { return NormalizedTime() >= 0.99f; }
  float Length() const { return playhead_.clip() ? playhead_.clip()->length : 0; }
  bool IsLooping() const { return playhead_.clip() && playhead_.clip()->loop; }

  /// For events.
  void Deactivate() { object().SetActive(false); }
  void PlaySound(const SoundRef& clip);

  void Validate(const ReadContext& context) const override;

 protected:
  void OnActivate() override;
  void OnAnimate() override;
  void OnDeactivate() override { ResetToDefaults(); }

 private:
  /// One track, tied to the place that it writes.
  class Binding;

  void Unbind();
  void Apply();
  void FollowTransitions();

  std::string state_;
  Playhead playhead_;
  std::shared_ptr<std::vector<Binding>> bindings_;
  std::set<std::string, std::less<>> flags_, triggers_;
};

}  // namespace engine
