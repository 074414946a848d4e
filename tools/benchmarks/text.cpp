// Laying out a label again, as a countdown or a changed text does: a paragraph of a tutorial in each script, and a
// line of names in others.
#include <benchmark/benchmark.h>

#include "engine/runtime.h"
#include "engine/scene/templates.h"
#include "engine/text/label.h"

namespace {

using namespace engine;

void LayOutAParagraph(benchmark::State& state, const char* font, const char* text) {
  Runtime runtime;
  Label& label = *Templates::Build(ParseJson(R"({"Label": {"fontSize": 28, "size": [460, 0]}})")).Clone().Get<Label>();
  label.font = font;
  const std::string texts[] = {text, std::string(text) + " "};
  size_t round = 0;
  for (auto _ : state) {
    // Another text each time, so that the layout is not the cached one.
    label.text = texts[round++ % 2];
    benchmark::DoNotOptimize(label.PrintedSize());
  }
}
BENCHMARK_CAPTURE(LayOutAParagraph, English, "kr",
                  "Five in a row make a Rainbow. Swap it with an animal to clear all of that kind!")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutAParagraph, Japanese, "jp",
                  "5匹ならべるとレインボー！入れかえたどうぶつと同じ種類が全部消えるよ。")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutAParagraph, Chinese, "sc", "五个排成一行会变成彩虹。把它和动物交换，就能消除所有同类动物！")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutAParagraph, Korean, "kr",
                  "다섯 개를 한 줄로 맞추면 무지개가 돼요. 동물과 바꾸면 같은 동물이 모두 사라져요!")
    ->Unit(benchmark::kMicrosecond);
// Names in scripts that are shaped and set from the right, inside a line of English.
BENCHMARK_CAPTURE(LayOutAParagraph, Names, "kr", "דנה (שלום), سلام عليكم and नमस्ते दोस्त sent you hearts x3!")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
