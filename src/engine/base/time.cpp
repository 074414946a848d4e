/*
 * Keeps the clocks of one run, and derives the calendar from them once a virtual one is set.
 * `Advance` moves them once per frame and the getters only read, so game time stays the same
 * throughout a frame. The clocks are a `RunLocal`, so the next run starts them afresh.
 */
#include "engine/base/time.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "engine/base/run_local.h"

namespace engine::Time {
namespace {

struct Clocks {
  float delta = 0, realDelta = 0, scale = 1;
  double now = 0, realNow = 0;
  int64_t frame = 0;
  std::optional<double> virtualUnixAtStart;
  int virtualLocalOffset = 0;
};
RunLocal<Clocks> clocks;

}  // namespace

float Delta() { return clocks->delta; }
float RealDelta() { return clocks->realDelta; }
double Now() { return clocks->now; }
double RealNow() { return clocks->realNow; }
int64_t FrameCount() { return clocks->frame; }
float Scale() { return clocks->scale; }
void SetScale(float scale) { clocks->scale = std::max(scale, 0.0f); }

DateTime UtcNow() {
  const auto& virtualStart = clocks->virtualUnixAtStart;
  if (!virtualStart) return DateTime::FromUnix(std::time(nullptr));
  return DateTime::FromUnix(static_cast<int64_t>(*virtualStart + clocks->realNow));
}

DateTime LocalNow() {
  const DateTime utc = UtcNow();
  if (clocks->virtualUnixAtStart) return utc.AddSeconds(clocks->virtualLocalOffset);
  const std::time_t seconds = utc.ToUnix();
  std::tm local{};
  localtime_r(&seconds, &local);
  return utc.AddSeconds(local.tm_gmtoff);
}

void Advance(double realSeconds) {
  Clocks& c = *clocks;
  ++c.frame;
  c.realNow += realSeconds;
  // Only the deltas are clamped: a frame of 0.5 s at scale 2 adds 0.5 to `realNow` but 0.2 to
  // `now`.
  c.realDelta = std::min(static_cast<float>(realSeconds), kMaxDelta);
  c.delta = c.realDelta * c.scale;
  c.now += c.delta;
}

// The jump is not clamped, and the frame count and both deltas stay as they were.
void Skip(double seconds) {
  clocks->realNow += seconds;
  clocks->now += seconds * clocks->scale;
}

void UseVirtualCalendar(DateTime utc, int localOffsetSeconds) {
  // Takes off the real time already passed, since `UtcNow` adds it back: 1000 set at 30 s is
  // stored as 970 and reads as 1005 at 35 s.
  clocks->virtualUnixAtStart = static_cast<double>(utc.ToUnix()) - clocks->realNow;
  clocks->virtualLocalOffset = localOffsetSeconds;
}

}  // namespace engine::Time
