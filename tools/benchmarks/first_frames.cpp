// Opening the map, a board or a screen should cost no frame that a player feels: drawn as a window draws it, the
// longest frame of each opening should take at most twice the median frame of the same game standing still.
#include <benchmark/benchmark.h>

#include "benchmarks/session.h"
#include "drive/menu_commands.h"
#include "drive/stage_play.h"

namespace bench {
namespace {

/// Frames drawn after each opening has settled, in which nothing the player sees should still be arriving.
constexpr int kSettleFrames = 30;
/// Frames of the idle map that give the steady frame.
constexpr int kSteadyFrames = 120;
/// The last frames of settling, whose median is the steady frame of the screen that an opening shows.
constexpr int kSettledFrames = 20;

/// The screens of the map's bottom bar, each opened by its button and closed with the back key.
constexpr const char* kScreens[] = {"Restore", "Characters", "Draw", "Capsule", "Shop"};

class Openings {
 public:
  Openings(drive::Driver& driver, FrameClock& clock) : driver_(driver), clock_(clock) {
    driver_.afterFrame = [this](Clock::time_point began) {
      clock_.Drawn(began);
      // The scene, and the main screen where one shows.
      const engine::Value shown = driver_.State();
      scenes_.push_back(shown["main"].IsNull() ? shown["scene"].AsText() : shown["main"].AsText());
    };
  }
  ~Openings() { driver_.afterFrame = nullptr; }
  Openings(const Openings&) = delete;
  Openings& operator=(const Openings&) = delete;

  /// Runs `open` and then the frames of settling, and keeps the longest frame of those in each scene or main screen
  /// that they show, or of all of them under `name`.
  void Time(const std::string& name, const std::function<void()>& open, bool byScene = false) {
    const size_t first = clock_.milliseconds.size();
    open();
    driver_.RunFrames(kSettleFrames);
    for (size_t frame = first; frame < clock_.milliseconds.size(); ++frame) {
      const std::string key = byScene ? name + "_" + scenes_[frame] : name;
      if (clock_.milliseconds[frame] < longest_[key]) continue;
      longest_[key] = clock_.milliseconds[frame];
      update_[key] = clock_.updateMilliseconds[frame];
    }
    if (!byScene) {
      settled_[name] = Percentile({clock_.milliseconds.end() - kSettledFrames, clock_.milliseconds.end()}, 50);
      settledScreens_[name] = clock_.screensDrawn.back();
    }
  }

  /// The median frame of the game standing still.
  double Steady() {
    const size_t first = clock_.milliseconds.size();
    driver_.RunFrames(kSteadyFrames);
    return Percentile({clock_.milliseconds.begin() + static_cast<ptrdiff_t>(first), clock_.milliseconds.end()}, 50);
  }

  const std::map<std::string, double>& longest() const { return longest_; }
  /// The game's update in each of those longest frames.
  const std::map<std::string, double>& update() const { return update_; }
  /// The median of the last frames of each opening that is not kept by scene: its screen's own steady frame.
  const std::map<std::string, double>& settled() const { return settled_; }
  /// The pixels that its last frame drew, in screens.
  const std::map<std::string, double>& settledScreens() const { return settledScreens_; }

 private:
  drive::Driver& driver_;
  FrameClock& clock_;
  std::vector<std::string> scenes_;
  std::map<std::string, double> longest_, update_, settled_, settledScreens_;
};

void FirstFrames(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    drive::Driver& driver = *session.driver;
    drive::LogInAtStage(driver, kMapStage);
    // A returning player, every frame drawn from the game's start.
    driver.Stop();
    driver.Restart();
    FrameClock clock(true, FrameClock::Bare::None);
    Openings openings(driver, clock);
    openings.Time("login", [&] { drive::LogIn(driver); }, true);
    for (const char* screen : kScreens) {
      openings.Time(screen, [&] {
        driver.Press(screen);
        driver.RunUntil("the screen to open", [&] { return driver.State()["blocked"] == engine::Value(false); });
      });
      driver.Back();
      drive::LogIn(driver);
    }
    openings.Time(
        "stage",
        [&] {
          drive::EnterStage(driver, {.id = kMapStage});
          drive::Settle(driver);
        },
        true);
    const double board = openings.Steady();
    openings.Time("back", [&] { drive::LogIn(driver); }, true);
    const double map = openings.Steady();

    state.SetLabel(clock.GlRenderer());
    state.counters["steady_map_ms"] = map;
    state.counters["steady_board_ms"] = board;
    double worst = 0;
    for (const auto& [name, longest] : openings.longest()) {
      const double steady = name.ends_with("_Game") ? board : map;
      state.counters[name + "_ms"] = longest;
      state.counters[name + "_ratio"] = longest / steady;
      state.counters[name + "_update_ms"] = openings.update().at(name);
      worst = std::max(worst, longest / steady);
    }
    for (const auto& [name, settled] : openings.settled()) state.counters[name + "_steady_ms"] = settled;
    for (const auto& [name, screens] : openings.settledScreens()) state.counters[name + "_screens"] = screens;
    state.counters["worst_ratio"] = worst;
  }
}

BENCHMARK(FirstFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bench
