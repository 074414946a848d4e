/*
 * Reads clips from data, samples their tracks and keeps the clock that plays them. Clip::Read puts
 * keys and events in order of time and settles the length, and Track and Playhead rely on that
 * order when they walk by index. Playhead::Advance moves the clock and hands due events and
 * finished laps to its caller, which may start another clip from within those calls.
 */
#include "engine/animation/clip.h"

namespace engine {
namespace {

/// Frame times add up to a hair less than the round figure on a key.
constexpr double kTolerance = 1e-5;

Color NumbersOf(const Value& value) {
  if (value.IsText()) return Color::FromHex(value.AsText()).value_or(Color());
  if (value.IsList()) return {FromValue<Vec2>(value).x, FromValue<Vec2>(value).y};
  return Color::White() * (value.IsBool() ? value.AsBool() : value.AsFloat());
}

float TimeOf(std::string_view text, const Value& at) {
  const std::optional<double> time = ParseReal(text);
  if (!time || *time < 0) at.Fail("'" + std::string(text) + "' is not a time");
  return static_cast<float>(*time);
}

Track ReadTrack(const std::string& name, const Value& keys) {
  const size_t dot = name.find('.');
  if (dot == name.npos) keys.Fail("'" + name + "' is neither a setting of a clip nor a track such as Body.scale");
  // The first dot splits the name: "Body.scale.x" gives the target "Body" and the property
  // "scale.x". A leading dot leaves the target empty, which stands for the animator's own object.
  Track track{name.substr(0, dot), name.substr(dot + 1)};
  // A bare value becomes a single key, which holds for the whole clip.
  if (!keys.IsMap()) return track.keys.push_back({.numbers = NumbersOf(keys), .value = keys}), track;
  for (const auto& [moment, value] : keys.members()) {
    const std::vector<std::string> words = Split(moment, ' ');
    Track::Key key{.time = TimeOf(words[0], value), .numbers = NumbersOf(value), .value = value};
    if (words.size() > 1) {
      const std::optional<Ease> ease = ParseEnum<Ease>(words[1]);
      if (!ease) value.Fail("unknown ease '" + words[1] + "'");
      key.ease = *ease;
    }
    // Equal times are refused too; NumbersAt divides by the distance between two keys.
    if (!track.keys.empty() && key.time <= track.keys.back().time) value.Fail("the keys are out of order");
    track.keys.push_back(std::move(key));
  }
  if (track.keys.empty()) keys.Fail("a track needs a key");
  return track;
}

}  // namespace

const Track::Key& Track::KeyAt(float time) const {
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
  return keys[i];
}

Color Track::NumbersAt(float time) const {
  const Key& from = KeyAt(time);
  // After the last key its value holds, and there is no next key to read.
  if (&from == &keys.back()) return from.numbers;
  const Key& to = *(&from + 1);
  // The ease belongs to the key being approached. With 0 at 1 s and 10 at 3 s, the progress at 2 s
  // is (2 - 1) / (3 - 1) = 0.5, which is 5 without easing.
  return Lerp(from.numbers, to.numbers, Eased(to.ease, (time - from.time) / (to.time - from.time)));
}

void Clip::Read(const Value& value, const ReadContext& context) {
  for (const auto& [key, member] : value.members()) {
    if (key == "loop") {
      loop = member.AsBool();
    } else if (key == "next") {
      next = member.AsText();
    } else if (key == "when") {
      ReadValue(member, when, context);
    } else if (key == "events") {
      for (const auto& [moment, action] : member.members()) events.push_back({TimeOf(moment, action), action});
    } else if (key == "length") {
      // A given length can extend the clip but not cut it: with a last key at 2 s, 3 adds a second
      // of hold and 1 changes nothing.
      length = std::max(length, member.AsFloat());
    } else {
      length = std::max(length, tracks.emplace_back(ReadTrack(key, member)).keys.back().time);
    }
  }
  // Events of the same moment keep the order in which they were written.
  std::ranges::stable_sort(events, {}, &Cue::time);
  if (!events.empty()) length = std::max(length, events.back().time);
  // With a length of 0, the loop in Advance would complete laps without end.
  if (loop && length <= 0) value.Fail("a loop needs a length");
}

void Playhead::Start(const Clip* clip, float seconds) {
  clip_ = clip;
  elapsed_ = seconds;
  lapStart_ = 0;
  nextEvent_ = 0;
  ended_ = false;
  // Lets Advance notice a restart, even of the same clip. The loop below skips events before the
  // starting point; one exactly on it still fires.
  ++play_;
  while (clip && nextEvent_ < clip->events.size() && clip->events[nextEvent_].time < seconds) ++nextEvent_;
}

float Playhead::Position() const {
  return ended_ ? clip_->length : std::clamp(static_cast<float>(elapsed_ - lapStart_), 0.0f, clip_->length);
}

float Playhead::NormalizedTime() const {
  if (!clip_) return 0;
  // Laps are not taken off: 5 s into a clip of 2 s gives 2.5. A clip without length jumps from 0
  // to 1 when it ends.
  return clip_->length > 0 ? static_cast<float>(elapsed_ / clip_->length) : ended_;
}

void Playhead::Advance(float seconds, const std::function<void(const Value&)>& onEvent,
                       const std::function<void()>& onEnd) {
  elapsed_ += seconds;
  const unsigned play = play_;
  // One long step delivers everything it passes: in a loop of 1 s, going from 0.9 to 3.2 ends
  // three laps and leaves the position at 0.2. The check of `play_` stops this once a callback has
  // started something else.
  while (clip_ && !ended_ && play == play_) {
    const double reached = elapsed_ - lapStart_ + kTolerance;
    if (nextEvent_ < clip_->events.size()) {
      if (clip_->events[nextEvent_].time > reached) return;
      // The index moves on before the callback runs, so a Start inside it can set the index anew
      // without its being overwritten.
      onEvent(clip_->events[nextEvent_++].action);
      continue;
    }
    if (clip_->length > reached) return;
    ended_ = !clip_->loop;
    if (clip_->loop) lapStart_ += clip_->length, nextEvent_ = 0;
    // Comes last, after the end or the new lap is recorded, so that a clip started from here keeps
    // its own fresh state.
    onEnd();
  }
}

}  // namespace engine
