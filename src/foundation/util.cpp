/*
 * Collects helpers for time texts, sounds and animation. The GetDateHourString overloads reduce
 * their input to one DateTime and leave the formatting to the first; both Co_ routines build a
 * step function and let Animate drive it.
 */
#include "foundation/util.h"

#include "foundation/sound/sound_manager.h"

namespace Tumbleroo::OutGame {
namespace {

// 64 bits wide, so that multiplying an int hour by it cannot overflow.
constexpr int64_t kSecondsPerHour = 3600;

DateTime ParseDay(std::string_view day) {
  const std::optional<DateTime> date = DateTime::Parse(day);
  if (!date) throw std::invalid_argument(Format("'{0}' is no date", day));
  return *date;
}

}  // namespace

TimeSpan Util::GetRemainTimeSpan(double endTimeSinceStartUp) {
  // The cast drops the fraction: 10.9 seconds left count as 10. Once the end has passed by a
  // second or more, the span is negative.
  return {static_cast<int64_t>(endTimeSinceStartUp - Time::RealNow())};
}

void Util::GetDateHourString(bool isConvertToLocal, DateTime date, std::string& dateString, std::string& hourString) {
  // Shifts by the local clock's present distance from UTC. At nine hours ahead, 20:00 becomes
  // 05:00 of the next day, so the date can change too.
  if (isConvertToLocal) date = date.AddSeconds(Time::LocalNow() - Time::UtcNow());
  dateString = FormatValue(date, "yyyy/MM/dd");
  hourString = FormatValue(date, "HH");
}

// Here hour is an offset from now, not an hour of the day.
void Util::GetDateHourString(bool isConvertToLocal, int hour, std::string& hourString) {
  std::string unused;
  GetDateHourString(isConvertToLocal, Time::UtcNow().AddSeconds(hour * kSecondsPerHour), unused, hourString);
}

void Util::GetDateHourString(bool isConvertToLocal, std::string_view day, std::string& dateString) {
  std::string unused;
  GetDateHourString(isConvertToLocal, ParseDay(day), dateString, unused);
}

void Util::GetDateHourString(bool isConvertToLocal, std::string_view day, int hour, std::string& dateString,
                             std::string& hourString) {
  // The hours are added before the conversion, so they count in the given day's own time.
  GetDateHourString(isConvertToLocal, ParseDay(day).AddSeconds(hour * kSecondsPerHour), dateString, hourString);
}

void Util::PlayAnyOf(std::span<const SoundRef> clips) {
  if (!clips.empty()) SoundManager::Instance()->PlayFx(Random::Pick(clips));
}

Routine Util::Co_StartChangeAlpha(Visual& widget, float fromAlpha, float toAlpha, float duration, Easing curve,
                                  std::function<void()> onEnd) {
  // The colour is copied at the start, so changes made to it during the fade are overwritten. The
  // Ref is tested at each step because the widget may be gone by then.
  const auto apply = [target = Ref<Visual>(&widget), color = widget.color, fromAlpha, toAlpha](float share) {
    if (target) target->color = color.WithAlpha(std::lerp(fromAlpha, toAlpha, share));
  };
  return Animate(apply, duration, std::move(curve), /*isRealTime=*/false, std::move(onEnd));
}

Routine Util::Co_StartChangeWorldPos(Object& obj, Vec2 startPos, Vec2 endPos, float duration, Easing curve,
                                     bool isRealTime, std::function<void()> onEnd) {
  const auto apply = [target = Ref<Object>(&obj), startPos, endPos](float share) {
    if (target) target->SetWorldPosition(glm::mix(startPos, endPos, share));
  };
  return Animate(apply, duration, std::move(curve), isRealTime, std::move(onEnd));
}

Routine Util::Animate(std::function<void(float)> apply, float duration, Easing curve, bool isRealTime,
                      std::function<void()> onEnd) {
  const auto now = isRealTime ? Time::RealNow : Time::Now;
  const double start = now();
  while (true) {
    // A duration of 0 or less applies the end state at once, without waiting a frame. Otherwise
    // 0.5 seconds into 2 gives 0.25.
    const float elapsed = duration > 0 ? Clamp01(static_cast<float>(now() - start) / duration) : 1;
    // Clamped again, so a curve that overshoots is held at the end value.
    apply(Clamp01(curve ? curve(elapsed) : elapsed));
    // Tests the time and not the curve, which may reach 1 early or end below it.
    if (elapsed >= 1) break;
    co_await NextFrame();
  }
  if (onEnd) onEnd();
}

}  // namespace Tumbleroo::OutGame
