#pragma once

#include "drive/driver.h"
#include "support/engine_test.h"

namespace test_support {

/// The whole game under the driver, on a home folder of its own. It boots on first use, so a test can set `options`
/// before. A reported exception or a missing asset fails the test.
class GameTest : public ::testing::Test {
 protected:
  GameTest();
  ~GameTest() override;

  drive::Driver& driver();
  /// Runs a driver command and gives its answer. Throws, and so ends the test, when the command fails.
  engine::Value Do(std::string_view command);

  TempFolder home;
  Tumbleroo::GameOptions options;

 private:
  std::optional<drive::Driver> driver_;
};

}  // namespace test_support
