#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/base/strings.h"

namespace engine {

/// The keys of one property over time.
struct Track {
  struct Key {
    float time = 0;
    /// How the value gets here from the key before.
    Ease ease = Ease::InOutSine;
    /// A number in all four places, a pair, or a colour.
    Color numbers;
    Value value;
  };

  /// "Body.Sprite.color" is the target "Body" and the property "Sprite.color".
  std::string target, property;
  std::vector<Key> keys;

  Color NumbersAt(float time) const;
  /// The last key at or before that time, for what cannot be blended.
  const Key& KeyAt(float time) const;
};

/// Keyframes and events, as the animator and the skeleton both play them. docs/animation.md has the format.
struct Clip {
  struct Cue {
    float time;
    Value action;
  };

  float length = 0;
  bool loop = false;
  std::string next;
  /// The state to go to when a flag or trigger is set, or with "!" in front, when the flag is not.
  StringMap<std::string> when;
  std::vector<Track> tracks;
  std::vector<Cue> events;

  void Read(const Value& value, const ReadContext& context);
};

/// A place in a clip, which moves on through its events and ends.
class Playhead {
 public:
  void Start(const Clip* clip, float seconds = 0);

  const Clip* clip() const { return clip_; }
  /// Where in the clip its tracks are read.
  float Position() const;
  /// Runs past 1.
  float NormalizedTime() const;
  bool HasEnded() const { return ended_; }

  /// Calls `onEvent` for each event passed and `onEnd` for each end or lap, in order and once each. When one of them
  /// starts this playhead anew, the rest belongs to the old play and is dropped.
  void Advance(float seconds, const std::function<void(const Value&)>& onEvent, const std::function<void()>& onEnd);

 private:
  const Clip* clip_ = nullptr;
  double elapsed_ = 0, lapStart_ = 0;
  size_t nextEvent_ = 0;
  unsigned play_ = 0;
  bool ended_ = false;
};

}  // namespace engine
