// Every allocation of the game goes through the allocator layer that places large blocks on huge pages and keeps the
// blocks that drawing a frame frees. Its cost on the many small blocks that the game's update takes and frees is shown
// against the C library's own functions, which it forwards to.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/render/huge_pages.h"

extern "C" {
void* __libc_malloc(size_t bytes);
void __libc_free(void* block);
}

namespace {

/// Blocks of 16 to 272 bytes, freed and taken again in an order that the caches do not foresee, among 4,096 alive.
template <void* (*Take)(size_t), void (*Give)(void*)>
double NanosecondsAPair() {
  constexpr size_t kAlive = 4096;
  constexpr int kPairs = 1 << 20;
  std::vector<void*> alive(kAlive, nullptr);
  uint32_t seed = 1;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPairs; ++i) {
    seed = seed * 1103515245u + 12345u;
    void*& slot = alive[(seed >> 8) % kAlive];
    Give(slot);
    slot = Take(16 + (seed >> 20) % 256);
    benchmark::DoNotOptimize(slot);
  }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  for (void* block : alive) Give(block);
  return spent.count() / kPairs;
}

void SmallBlocks(benchmark::State& state) {
  if (!engine::AdvisesHugePages()) return state.SkipWithError("another allocator is in place");
  // As once a renderer that draws on the processor has started, which the drawn benchmarks before this one do.
  engine::KeepBlocksBetweenFrames();
  double layer = 0, library = 0;
  for (auto _ : state) {
    layer += NanosecondsAPair<std::malloc, std::free>();
    library += NanosecondsAPair<__libc_malloc, __libc_free>();
  }
  const auto rounds = static_cast<double>(state.iterations());
  state.counters["pair_ns"] = layer / rounds;
  state.counters["libc_pair_ns"] = library / rounds;
  state.counters["against_libc"] = layer / library;
}

BENCHMARK(SmallBlocks)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
