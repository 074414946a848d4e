/*
 * Runs the engine for tests one fixed frame at a time on a virtual clock. `RunSeconds` and
 * `RunUntil` both go through `RunFrames`, which lets background work finish before it steps, so
 * results do not hang on the machine's speed.
 */
#include "support/engine_test.h"

#include <cmath>

#include "engine/base/diagnostics.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/net/network.h"
#include "engine/render/image.h"

namespace test_support {

namespace fs = std::filesystem;

TempFolder::TempFolder() : path_(engine::Files::MakeTemporaryFolder()) {}

TempFolder::~TempFolder() {
  // With an error code, a failed deletion does not throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

EngineTest::~EngineTest() { EXPECT_THAT(TakeExceptions(), ::testing::IsEmpty()); }

void EngineTest::Restart() {
  engine::Log::SetLevel(engine::Log::Level::Warning);
  // Reported exceptions are checked before `emplace` destroys the old runtime, so a restart cannot
  // hide them.
  if (runtime) EXPECT_THAT(TakeExceptions(), ::testing::IsEmpty());
  runtime.emplace(engine::RuntimeOptions{.paths = {.home = home.path(), .cache = home.path() / "cache"},
                                         .virtualStart = engine::DateTime::FromFields({2030, 6, 1, 12})});
}

void EngineTest::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    engine::Network::WaitForTransfers(transferPatience);
    engine::ImageDecoding::WaitForAll(transferPatience);
    runtime->Step(kFrame);
  }
}

void EngineTest::RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }

bool EngineTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested before a frame runs, so one that already holds costs none.
  for (int i = 0; i < maxFrames && !done(); ++i) RunFrames();
  return done();
}

std::vector<std::string> EngineTest::TakeExceptions() {
  return std::exchange(engine::Diagnostics::Current().exceptions, {});
}

}  // namespace test_support
