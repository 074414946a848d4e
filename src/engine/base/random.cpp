/*
 * Derives floats and integers from one 64-bit state that Next moves on.
 */
#include "engine/base/random.h"

#include "engine/base/run_local.h"

namespace engine {

uint64_t RandomGenerator::Next() {
  uint64_t z = state_ += 0x9e3779b97f4a7c15;
  z = (z ^ z >> 30) * 0xbf58476d1ce4e5b9;
  z = (z ^ z >> 27) * 0x94d049bb133111eb;
  return z ^ z >> 31;
}

float RandomGenerator::Unit() {
  // A float holds 24 bits exactly, so the result stays below 1.
  constexpr int kBits = 24;
  return static_cast<float>(Next() >> (64 - kBits)) / (1 << kBits);
}

int RandomGenerator::Range(int min, int max) {
  const int64_t span = static_cast<int64_t>(max) - min;
  // Equal bounds would divide by zero below, and they use up no number. `max` is excluded: 0 to 3
  // gives 0, 1 or 2, and 3 to 0 gives 3, 2 or 1.
  if (span == 0) return min;
  const auto offset = static_cast<int64_t>(Next() % static_cast<uint64_t>(span > 0 ? span : -span));
  return static_cast<int>(span > 0 ? min + offset : min - offset);
}

RandomGenerator& Random::Generator() {
  static RunLocal<RandomGenerator> generator;
  return *generator;
}

}  // namespace engine
