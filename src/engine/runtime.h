#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/date_time.h"
#include "engine/base/math.h"
#include "engine/base/paths.h"

namespace engine {

struct RuntimeOptions {
  /// An empty `data` means the folder beside the program's.
  Paths paths;
  uint64_t seed = 1;
  Vec2 windowPixels{720, 1280};
  /// When set, the calendar starts here and follows the frames instead of the system's clock.
  std::optional<DateTime> virtualStart;
};

/// One run of the engine; there is one at a time. It needs no window: whoever owns it feeds `Input`, calls `Step` and,
/// if wanted, draws. Its end removes every object and drops all `RunLocal` state.
class Runtime {
 public:
  explicit Runtime(const RuntimeOptions& options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// Runs one frame that comes `realSeconds` after the last.
  void Step(double realSeconds);

 private:
  float fixedBacklog_ = 0;
};

/// The running program, as the game sees it.
struct Application {
  static Application& Current();

  /// The main loop ends after this frame.
  static void Quit() { Current().quitRequested = true; }
  /// For the window and the driver: these tell every active component.
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);

  bool quitRequested = false;
  bool paused = false;
  bool focused = true;
  /// Wishes that the window follows.
  int targetFrameRate = 60;
  bool keepScreenAwake = false;
};

}  // namespace engine
