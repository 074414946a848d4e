#pragma once

#include <chrono>

/// Moves every WebRequest on. There is no network thread: all the work happens inside these calls.
namespace engine::Network {

/// A transfer that has received nothing for this long, in frame time, fails.
inline constexpr float kIdleLimitSeconds = 30.0f;

/// Does whatever can be done without waiting. Called once a frame with the unscaled frame time.
void Update(float elapsedSeconds);

/// Blocks until every transfer under way has ended, or `limit` of wall time has passed. Called between frames by
/// programs on a virtual clock, so that a healthy request takes no game time. A transfer that outlasts the limit counts
/// as stalled and is not waited for again. Returns false when the limit was reached.
bool WaitForTransfers(std::chrono::milliseconds limit);

/// Sleeps until `until`, moving the transfers under way on as their answers come in, so that an answer that comes
/// between two frames is there at the next. Called between frames by programs on the real clock.
void SleepUntil(std::chrono::steady_clock::time_point until);

}  // namespace engine::Network
