// On the map a frame, with its draw list, should take 2 ms at most (99th percentile), also while it scrolls and makes
// its pieces. With 106 chapters, logging in and scrolling should cost at most 1.5 times what they cost with three.
#include <benchmark/benchmark.h>

#include "benchmarks/session.h"
#include "drive/menu_commands.h"
#include "engine/input/input.h"
#include "engine/scene/screen.h"

namespace bench {
namespace {

using namespace engine;

constexpr int kStrokes = 12;
constexpr int kStrokeFrames = 20;
constexpr int kCoastFrames = 40;
constexpr float kStrokeLength = 900;

/// A finger drawn down the screen, or up it, and the map coasting on.
void Stroke(drive::Driver& driver, float direction, FrameClock& clock) {
  const auto frame = [&] { clock.Frame(driver); };
  const Vec2 from = Vec2(0, kStrokeLength / 2 * direction), to = -from;
  Input::FeedPress(from);
  frame();
  for (int i = 1; i <= kStrokeFrames; ++i) {
    Input::FeedMove(Lerp(from, to, static_cast<float>(i) / kStrokeFrames));
    frame();
  }
  Input::FeedRelease(to);
  for (int i = 0; i < kCoastFrames; ++i) frame();
}

}  // namespace

MapFigures PlayOnMap(const std::filesystem::path& data, int stage, bool drawing) {
  MapFigures figures;
  Clock::time_point start = Clock::now();
  double cpuStart = ProcessCpuMilliseconds();
  Session session({.data = data});
  drive::LogInAtStage(*session.driver, stage);
  figures.firstLoginMilliseconds = MillisecondsSince(start);
  figures.firstLoginCpuMilliseconds = ProcessCpuMilliseconds() - cpuStart;
  // A returning player starts the game anew: the run before ended when they closed it, not as they log in.
  session.driver->Stop();
  start = Clock::now();
  cpuStart = ProcessCpuMilliseconds();
  session.driver->Restart();
  drive::LogIn(*session.driver);
  figures.loginMilliseconds = MillisecondsSince(start);
  figures.loginCpuMilliseconds = ProcessCpuMilliseconds() - cpuStart;
  // Up the map, where its pieces are made, and down again.
  FrameClock clock(drawing);
  clock.Warm(*session.driver);
  for (int i = 0; i < kStrokes; ++i) Stroke(*session.driver, i < kStrokes / 2 ? 1.0f : -1.0f, clock);
  if (session.driver->State()["sub"] != Value()) throw std::runtime_error("a stroke opened a screen");
  figures.frameMilliseconds = std::move(clock.milliseconds);
  figures.bareFrameMilliseconds = std::move(clock.bareMilliseconds);
  figures.glRenderer = clock.GlRenderer();
  return figures;
}

namespace {

void MapScroll(benchmark::State& state) {
  std::vector<double> milliseconds, bare;
  for (auto _ : state) {
    const MapFigures figures = PlayOnMap({}, kMapStage, state.range(0) != 0);
    milliseconds.insert(milliseconds.end(), figures.frameMilliseconds.begin(), figures.frameMilliseconds.end());
    bare.insert(bare.end(), figures.bareFrameMilliseconds.begin(), figures.bareFrameMilliseconds.end());
    state.SetLabel(figures.glRenderer);
  }
  state.counters["p99_ms"] = Percentile(milliseconds, 99);
  state.counters["p50_ms"] = Percentile(milliseconds, 50);
  CountAgainstBareScene(state, milliseconds, bare);
}

BENCHMARK(MapScroll)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
