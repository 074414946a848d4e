#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace content::sounds {

inline constexpr int kSampleRate = 44100;

struct Frame {
  float left = 0;
  float right = 0;
};

/// A stretch of stereo sound; full scale is 1.
using Samples = std::vector<Frame>;

inline size_t FramesIn(double seconds) { return static_cast<size_t>(std::llround(seconds * kSampleRate)); }

}  // namespace content::sounds
