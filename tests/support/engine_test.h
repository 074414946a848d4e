#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace test_support {

/// A fresh, empty folder that is deleted afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// A running engine with the real content, an empty scene and a home folder of its own. An exception that a callback
/// reported fails the test, unless the test takes it with `TakeExceptions`.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  EngineTest() { Restart(); }
  ~EngineTest() override;

  /// Ends the run and starts another on the same home folder.
  void Restart();
  void RunFrames(int count = 1);
  void RunSeconds(double seconds);
  /// False when `done` still does not hold after `maxFrames`.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, int maxFrames = 3600);
  std::vector<std::string> TakeExceptions();

  /// How long the frames wait, once, for a transfer. A test that stalls one on purpose shortens it.
  std::chrono::milliseconds transferPatience{10000};
  TempFolder home;
  std::optional<engine::Runtime> runtime;
};

}  // namespace test_support
