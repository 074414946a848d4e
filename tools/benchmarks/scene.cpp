#include <benchmark/benchmark.h>

#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/render/draw_list.h"
#include "engine/runtime.h"
#include "engine/scene/templates.h"

namespace {

using namespace engine;

/// One frame, update and draw list, of 1,000 animated sprites beside that many inactive ones.
void AnimatedSprites(benchmark::State& state) {
  constexpr int kActive = 1000;
  Runtime runtime;
  const Object& block =
      Templates::Build(ParseJson(R"({"Sprite": {"sprite": "block_bear"}, "Animator": {"start": "Hop", "clips":
      {"Hop": {"loop": true, ".scale": {"0": 1, "0.3": [1.2, 0.8], "0.6": 1}, ".rotation": {"0": -5, "0.3": 5, "0.6": -5}}}}})"));
  Object& shelf = Object::Create("Inactive");
  shelf.SetActive(false);
  for (int i = 0; i < state.range(0); ++i) block.Clone(&shelf);
  for (int i = 0; i < kActive; ++i)
    block.Clone().position = {Random::Range(-320.0f, 320.0f), Random::Range(-600.0f, 600.0f)};

  DrawList list;
  for (auto _ : state) {
    runtime.Step(1.0 / 60);
    list.Build();
  }
  state.counters["draw_calls"] = static_cast<double>(list.batches.size());
}
BENCHMARK(AnimatedSprites)->ArgName("inactive")->Arg(0)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
