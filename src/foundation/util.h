#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/sound_ref.h"
#include "engine/render/visual.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// A length of time in whole seconds. When it is negative, so are its parts.
struct TimeSpan {
  int64_t totalSeconds = 0;

  int Days() const { return static_cast<int>(totalSeconds / DateTime::kSecondsPerDay); }
  int Hours() const { return TotalHours() % 24; }
  int Minutes() const { return TotalMinutes() % 60; }
  int Seconds() const { return static_cast<int>(totalSeconds % 60); }
  int TotalHours() const { return static_cast<int>(totalSeconds / 3600); }
  int TotalMinutes() const { return static_cast<int>(totalSeconds / 60); }
  auto operator<=>(const TimeSpan&) const = default;
};

/// Helpers of the out-game screens.
class Util {
 public:
  /// Maps the elapsed share of a duration to the share of the way; an empty one is linear.
  using Easing = std::function<float(float)>;

  /// The time left until an end time on the `Time::RealNow` clock, cut toward zero.
  static TimeSpan GetRemainTimeSpan(double endTimeSinceStartUp);
  static TimeSpan GetRemainTimeSpan(DateTime endTime) { return {endTime - CurrentLocalUtcTime()}; }
  /// The local time, whatever the names say.
  static DateTime CurrentLocalUtcTime() { return Time::LocalNow(); }
  static DateTime GetUtcTime(int64_t remainSecondsFromNow) { return GetEndTime(remainSecondsFromNow); }
  static DateTime GetEndTime(int64_t remainSecondsFromNow) {
    return CurrentLocalUtcTime().AddSeconds(remainSecondsFromNow);
  }

  /// The date and the hour of a universal time, as texts: of `date`, of now plus `hour` hours, of the date written in
  /// `day`, and of that plus `hour` hours.
  static void GetDateHourString(bool isConvertToLocal, DateTime date, std::string& dateString, std::string& hourString);
  static void GetDateHourString(bool isConvertToLocal, int hour, std::string& hourString);
  static void GetDateHourString(bool isConvertToLocal, std::string_view day, std::string& dateString);
  static void GetDateHourString(bool isConvertToLocal, std::string_view day, int hour, std::string& dateString,
                                std::string& hourString);

  /// Fades on the scaled clock.
  static Routine Co_StartChangeAlpha(Visual& widget, float fromAlpha, float toAlpha, float duration,
                                     Easing curve = nullptr, std::function<void()> onEnd = nullptr);
  static Routine Co_StartChangeWorldPos(Object& obj, Vec2 startPos, Vec2 endPos, float duration, Easing curve = nullptr,
                                        bool isRealTime = false, std::function<void()> onEnd = nullptr);

  /// Plays one of the voice clips of a `GameCharacterBase`.
  static void SkeletonRandomSoundPlay(const auto& character) { PlayAnyOf(character.audioClips); }
  /// Lets a resting `GameCharacterBase` play one of its gestures.
  static void SkeletonRandomAnimationPlay(auto& character) {
    if (character.CurrentAnimation() == idleAnimationName) character.PlayAnimation(Random::Pick(animationNames), false);
  }

 private:
  static constexpr const char* idleAnimationName = "stand";
  static constexpr std::array animationNames = {"action", "happy", "joy"};

  static void PlayAnyOf(std::span<const SoundRef> clips);
  /// Calls `apply` with the share of the way, from 0 to 1, at once and then every frame.
  static Routine Animate(std::function<void(float)> apply, float duration, Easing curve, bool isRealTime,
                         std::function<void()> onEnd);
};

}  // namespace Tumbleroo::OutGame
