// Without drawing, a stage should play at 200 times real time or more. A frame of the heaviest cascade, with its draw
// list, should take 2 ms at most (99th percentile) and 40 draw calls. From the start button to the board, a stage
// should need 100 ms of work at most besides its fixed waits. After 200 stages in one run the game should hold 300 MB
// at most, less than 5 % more than after 20.
#include <fstream>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "benchmarks/session.h"
#include "drive/menu_commands.h"
#include "drive/stage_play.h"
#include "engine/base/time.h"
#include "engine/io/yaml.h"
#include "engine/render/draw_list.h"
#include "foundation/app_settings.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/stage/stage_source.h"

namespace {

using namespace Tumbleroo;
using bench::Clock;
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

void PlayWithoutDrawing(benchmark::State& state) {
  bench::Session session;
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
  bench::Session session;
  drive::Driver& driver = *session.driver;
  const std::string file = Game::ParseStageSource(ParseYaml(kTwoRainbows, "board")).Write(AppSettings().stageKey);
  bench::FrameClock clock(state.range(0) != 0);
  DrawList list;
  size_t drawCalls = 0;
  for (auto _ : state) {
    drive::EnterStage(driver, {.file = file});
    drive::Settle(driver);
    clock.Warm(driver);
    drive::DragCell(driver, {4, 5}, {5, 5});
    while (!GameManager::I()->IsWaitingForTouch()) {
      clock.Frame(driver);
      list.Build();
      drawCalls = std::max(drawCalls, list.batches.size());
    }
  }
  state.SetLabel(clock.GlRenderer());
  state.counters["p50_ms"] = bench::Percentile(clock.milliseconds, 50);
  state.counters["p99_ms"] = bench::Percentile(clock.milliseconds, 99);
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
  bench::CountAgainstBareScene(state, clock.milliseconds, clock.bareMilliseconds);
}

// The boss at the end of the map, with the most on its board.
constexpr int kHeaviestStage = 60;

/// From the stage-ready screen's start button until the board has been built and drawn once. The driver runs frames as
/// fast as it can, so the fixed waits on the way cost only their frames.
void StageStart(benchmark::State& state) {
  bench::Session session;
  drive::Driver& driver = *session.driver;
  driver.game().embeddedServer()->ArrangeNewAccounts(
      [](Server::Player& player) { player.Give({eGoodsType::InfiniteHeart, 0, 24 * 60}); });
  drive::LogInAtStage(driver, kHeaviestStage);
  std::vector<double> milliseconds, waits;
  for (auto _ : state) {
    driver.Press(Format("Stage_{0}", kHeaviestStage));
    driver.RunUntil("the start button", [&] { return driver.FindPressable("Start") != nullptr; });
    const Clock::time_point start = Clock::now();
    const double gameStart = Time::RealNow();
    driver.Press("Start");
    driver.RunUntil("the board",
                    [] { return Game::GameStageManager::I() && !Game::GameStageManager::I()->cellList.list.empty(); });
    driver.RunFrames();
    milliseconds.push_back(bench::MillisecondsSince(start));
    waits.push_back(Time::RealNow() - gameStart);
    drive::LogIn(driver);
  }
  state.counters["p50_ms"] = bench::Percentile(milliseconds, 50);
  state.counters["max_ms"] = bench::Percentile(milliseconds, 100);
  state.counters["waited_game_s"] = bench::Percentile(waits, 50);
}

/// Resident memory now and at its highest, in megabytes.
std::pair<double, double> ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  double now = 0, highest = 0;
  for (std::string line; std::getline(status, line);) {
    const auto kilobytes = [&] { return std::stod(line.substr(line.find(':') + 1)) / 1024; };
    if (line.starts_with("VmRSS:")) now = kilobytes();
    if (line.starts_with("VmHWM:")) highest = kilobytes();
  }
  return {now, highest};
}

/// What the allocator has handed out and not had back, in megabytes: against the resident memory, it tells objects
/// that are kept from room that the heap holds between them.
double HeapInUseMegabytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024 * 1024);
}

/// Plays the map's stages in turn, each from the map and back to it, and reads the resident memory. When drawing, a
/// frame is shown on each board and on the map, so that their pictures are held as the window would hold them: as in
/// the window, frames held back for their pages come first.
void TwoHundredStages(benchmark::State& state) {
  constexpr int kEarly = 20, kLate = 200, kStages = 60;
  for (auto _ : state) {
    bench::Session session;
    drive::Driver& driver = *session.driver;
    bench::FrameClock clock(state.range(0) != 0, bench::FrameClock::Bare::None);
    double early = 0, earlyHeap = 0;
    for (int played = 1; played <= kLate; ++played) {
      drive::EnterStage(driver, {.id = 1 + (played - 1) % kStages});
      clock.FrameUntilShown(driver);
      drive::LogIn(driver);
      clock.FrameUntilShown(driver);
      if (played == kEarly) {
        early = ResidentMegabytes().first;
        earlyHeap = HeapInUseMegabytes();
      }
    }
    const auto [late, highest] = ResidentMegabytes();
    state.counters["rss_at_20_mb"] = early;
    state.counters["rss_at_200_mb"] = late;
    state.counters["heap_at_20_mb"] = earlyHeap;
    state.counters["heap_at_200_mb"] = HeapInUseMegabytes();
    state.counters["rss_peak_mb"] = highest;
    state.counters["growth_percent"] = (late - early) / early * 100;
  }
}

BENCHMARK(PlayWithoutDrawing)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(DoubleRainbowCascade)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(StageStart)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoHundredStages)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
