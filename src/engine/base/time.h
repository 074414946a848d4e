#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/date_time.h"

/// The game's clocks. They move only between frames, when the main loop or the driver advances them.
namespace engine::Time {

/// A longer frame counts as this long for the game, so that a stall cannot throw things through walls.
inline constexpr float kMaxDelta = 0.1f;
inline constexpr float kFixedDelta = 0.02f;

/// Seconds of this frame: following the time scale, and not following it. Both are clamped.
float Delta();
float RealDelta();
/// Seconds since the start: the sum of `Delta`, and those that really passed.
double Now();
double RealNow();
int64_t FrameCount();

float Scale();
void SetScale(float scale);

DateTime UtcNow();
DateTime LocalNow();

/// Starts a frame that comes `realSeconds` after the last.
void Advance(double realSeconds);
/// Moves every clock on without a frame.
void Skip(double seconds);
/// Replaces the system's calendar: from now on it follows the real-time clock, starting at `utc`.
void UseVirtualCalendar(DateTime utc, int localOffsetSeconds = 0);

}  // namespace engine::Time
