#pragma once

#include "foundation/prelude.h"

/// The server sends durations; the user data keeps them as end times on the clock of real seconds since the start.
namespace Tumbleroo::OutGame::UserClock {

inline constexpr int kSecondsPerHour = 3600;

inline double EndTimeAfter(int seconds) { return Time::RealNow() + seconds; }
/// Whole seconds, truncated toward zero; negative once the end time is a second or more behind.
inline int SecondsLeft(double endTime) { return static_cast<int>(endTime - Time::RealNow()); }
/// Less than one second is left.
inline bool IsReached(double endTime) { return SecondsLeft(endTime) <= 0; }

}  // namespace Tumbleroo::OutGame::UserClock
