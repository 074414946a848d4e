#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace engine {

/// A small generator (SplitMix64) whose sequence is the same with every compiler and library.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0) : state_(seed) {}

  uint64_t Next();
  /// From 0 up to, but not including, 1.
  float Unit();
  /// From `min` up to, but not including, `max`; `min` when they are equal. A reversed range runs down from `min`.
  int Range(int min, int max);
  /// Between the two, in either order.
  float Range(float min, float max) { return min + (max - min) * Unit(); }

  template <class List>
  auto& Pick(List& list) {
    if (std::size(list) == 0) throw std::out_of_range("picked from an empty list");
    return list[Range(0, static_cast<int>(std::size(list)))];
  }

  template <class List>
  void Shuffle(List& list) {
    for (int i = static_cast<int>(std::size(list)) - 1; i > 0; --i) std::swap(list[i], list[Range(0, i + 1)]);
  }

 private:
  uint64_t state_;
};

/// The game's one source of chance.
namespace Random {

RandomGenerator& Generator();
inline void Seed(uint64_t seed) { Generator() = RandomGenerator(seed); }
inline float Unit() { return Generator().Unit(); }
inline int Range(int min, int max) { return Generator().Range(min, max); }
inline float Range(float min, float max) { return Generator().Range(min, max); }
auto& Pick(auto& list) { return Generator().Pick(list); }
void Shuffle(auto& list) { Generator().Shuffle(list); }

}  // namespace Random
}  // namespace engine
