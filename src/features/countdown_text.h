#pragma once

#include <string>

#include "foundation/util.h"

// Countdowns as the player reads them. The leading field holds all that is left of its unit, and they stop at zero.
namespace Tumbleroo::OutGame {

/// "65:00"
inline std::string MinutesCountdown(TimeSpan left) {
  left = std::max(left, TimeSpan());
  return Format("{0:00}:{1:00}", left.TotalMinutes(), left.Seconds());
}

/// "25:00:00"
inline std::string HoursCountdown(TimeSpan left) {
  left = std::max(left, TimeSpan());
  return Format("{0:00}:{1:00}:{2:00}", left.TotalHours(), left.Minutes(), left.Seconds());
}

}  // namespace Tumbleroo::OutGame
