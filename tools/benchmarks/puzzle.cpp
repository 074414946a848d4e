// Without drawing, a stage should play at 200 times real time or more. A frame of the heaviest cascade, with its draw
// list, should take 2 ms at most (99th percentile) and 40 draw calls.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "drive/stage_play.h"
#include "engine/io/yaml.h"
#include "engine/render/draw_list.h"
#include "foundation/app_settings.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/stage/stage_source.h"

namespace {

using namespace Tumbleroo;
using Clock = std::chrono::steady_clock;
using Game::GameManager;

constexpr const char* kTwoRainbows = R"(
turn: 10
medalScores: [1, 2, 3]
mission: {type: SCORE, goalValue: 9999999}
colors: [WATSON, HOOD, TOTO, LUNA, BOBO]
board: |
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . @ @ . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
  . . . . . . . . .
)";

/// A game on a home folder that is deleted afterwards.
struct Session {
  ~Session() {
    driver.reset();
    std::filesystem::remove_all(home);
  }

  std::filesystem::path home = std::filesystem::temp_directory_path() / Format("tumbleroo-bench-{0}", getpid());
  std::optional<drive::Driver> driver{GameOptions{.home = home}};
};

void PlayWithoutDrawing(benchmark::State& state) {
  Session session;
  double played = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drive::EnterStage(*session.driver, {.id = 2});
    const double start = Time::RealNow();
    state.ResumeTiming();
    drive::Autoplay(*session.driver);
    played += Time::RealNow() - start;
  }
  state.counters["game_seconds"] = {played, benchmark::Counter::kIsRate};
}

void DoubleRainbowCascade(benchmark::State& state) {
  Session session;
  drive::Driver& driver = *session.driver;
  const std::string file = Game::ParseStageSource(ParseYaml(kTwoRainbows, "board")).Write(AppSettings().stageKey);
  DrawList list;
  std::vector<double> milliseconds;
  size_t drawCalls = 0;
  for (auto _ : state) {
    drive::EnterStage(driver, {.file = file});
    drive::Settle(driver);
    list.Build();
    drive::DragCell(driver, {4, 5}, {5, 5});
    while (!GameManager::I()->IsWaitingForTouch()) {
      const Clock::time_point start = Clock::now();
      driver.RunFrames();
      list.Build();
      milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      drawCalls = std::max(drawCalls, list.batches.size());
    }
  }
  std::ranges::sort(milliseconds);
  state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
}

BENCHMARK(PlayWithoutDrawing)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(DoubleRainbowCascade)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
