#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "drive/driver.h"
#include "engine/base/format.h"

// What the benchmarks share.
namespace bench {

using Clock = std::chrono::steady_clock;

/// A folder of its own under the temporary one, deleted with this.
struct TemporaryFolder {
  TemporaryFolder() { std::filesystem::create_directories(path); }
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  static std::filesystem::path Next() {
    static int made = 0;
    return std::filesystem::temp_directory_path() / engine::Format("tumbleroo-bench-{0}-{1}", getpid(), made++);
  }
  std::filesystem::path path = Next();
};

/// A game under the driver on a home folder of its own.
struct Session {
  explicit Session(Tumbleroo::GameOptions options = {}) {
    options.home = home.path;
    driver = std::make_unique<drive::Driver>(std::move(options));
  }
  ~Session() { driver.reset(); }

  TemporaryFolder home;
  std::unique_ptr<drive::Driver> driver;
};

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The processor time of every thread of this process so far, which the machine's load moves far less than the time
/// on the wall.
inline double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The value below which `percent` of them lie.
inline double Percentile(std::vector<double> values, size_t percent) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

/// Runs the driver's frames and times each, with its draw list; or, when drawing, as a whole frame in a window of
/// `Screen::WindowPixels` drawn by OpenGL offscreen (Mesa's llvmpipe without a graphics card) until OpenGL is done.
class FrameClock {
 public:
  /// What is drawn besides the game's frame.
  enum class Bare {
    /// Nothing: for figures of the game alone, such as its memory.
    None,
    /// After each frame, the same scene as a bare SDL2 program draws it, with textures of its own.
    AfterEachFrame,
  };

  explicit FrameClock(bool drawing, Bare bare = Bare::AfterEachFrame);
  ~FrameClock();
  FrameClock(const FrameClock&) = delete;
  FrameClock& operator=(const FrameClock&) = delete;

  void Frame(drive::Driver& driver);
  /// Frames, as a window runs them, until one is shown: a frame held back for its pages is followed by another a
  /// refresh later, up to a second of them. One frame when not drawing.
  void FrameUntilShown(drive::Driver& driver);
  /// Draws the frame that the game has just run, timed from when it began, as `Frame` does.
  void Drawn(Clock::time_point began);
  /// An untimed frame, which uploads what is on screen; the frames before it were not drawn.
  void Warm(drive::Driver& driver);
  /// What OpenGL says it is, when drawing.
  std::string GlRenderer() const;

  std::vector<double> milliseconds;
  /// Of each frame, the part before drawing: the game's update, with its draw list when not drawing.
  std::vector<double> updateMilliseconds;
  /// When drawing with `Bare::AfterEachFrame`: after each frame, the same scene drawn by a bare SDL2 program
  /// (`FrameClock::Parts::DrawBare`).
  std::vector<double> bareMilliseconds;
  /// When drawing, the pixels that each frame drew, each polygon counted on its own, in screens of the window; none
  /// for a frame held back.
  std::vector<double> screensDrawn;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  bool lastShown_ = true;
};

/// The whole frame's 99th percentile against that of the bare scene, and the bare one, as counters.
inline void CountAgainstBareScene(benchmark::State& state, const std::vector<double>& frames,
                                  const std::vector<double>& bareFrames) {
  if (bareFrames.empty()) return;
  const double bare = Percentile(bareFrames, 99);
  state.counters["bare_p99_ms"] = bare;
  state.counters["bare_ratio"] = bare > 0 ? Percentile(frames, 99) / bare : 0;
}

/// Where the player of `PlayOnMap` stands.
constexpr int kMapStage = 45;

struct MapFigures {
  /// From the game's start to the idle map: on a new home folder, with a new account and every bundle to fetch; and
  /// then again, as a returning player.
  double firstLoginMilliseconds = 0, loginMilliseconds = 0;
  /// The processor time of the same, of all the threads: the game's, the embedded server's and the helpers'.
  double firstLoginCpuMilliseconds = 0, loginCpuMilliseconds = 0;
  /// Each frame of a dozen strokes up and down the map, with its draw list.
  std::vector<double> frameMilliseconds, bareFrameMilliseconds;
  std::string glRenderer;
};

/// Logs a new account in on that content (empty for the packed one), at that stage, and scrolls the map.
MapFigures PlayOnMap(const std::filesystem::path& data, int stage, bool drawing = false);

}  // namespace bench
