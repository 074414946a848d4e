#pragma once

#include "engine/base/saturating.h"
#include "foundation/prelude.h"

/// The server sends durations; the user data keeps them as end times on the clock of real seconds since the start.
/// Any whole number of seconds is safe here: a sum is taken in doubles, and a result held within the range of `int`.
namespace Tumbleroo::OutGame::UserClock {

inline constexpr int kSecondsPerHour = 3600;

inline double EndTimeAfter(int seconds) { return Time::RealNow() + seconds; }
/// Whole seconds, truncated toward zero; negative once the end time is a second or more behind.
inline int SecondsLeft(double endTime) { return SaturatedCast<int>(endTime - Time::RealNow()); }
/// Less than one second is left.
inline bool IsReached(double endTime) { return SecondsLeft(endTime) <= 0; }

/// The same on the scaled game clock (`Time::Now`), for the end times that a record keeps in whole seconds.
inline int GameEndSecondAfter(int seconds) { return SaturatedCast<int>(Time::Now() + seconds); }
inline int GameSecondsLeft(int endSecond) { return SaturatedCast<int>(endSecond - Time::Now()); }

}  // namespace Tumbleroo::OutGame::UserClock
