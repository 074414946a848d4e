/*
 * Boots the whole game for a test when the driver is first asked for, and checks at the end what
 * the engine reported.
 */
#include "support/game_test.h"

#include "engine/base/diagnostics.h"
#include "engine/base/log.h"

namespace test_support {

GameTest::GameTest() : options{.home = home.path()} { engine::Log::SetLevel(engine::Log::Level::Warning); }

GameTest::~GameTest() {
  // The destructor's body runs before `driver_` is destroyed, so the game is still there when its
  // reports are read.
  EXPECT_THAT(engine::Diagnostics::Current().exceptions, ::testing::IsEmpty());
  EXPECT_THAT(engine::Diagnostics::Current().missing, ::testing::IsEmpty());
}

drive::Driver& GameTest::driver() { return driver_ ? *driver_ : driver_.emplace(options); }

engine::Value GameTest::Do(std::string_view command) {
  engine::Value answer = driver().Execute(command);
  if (!answer["ok"].AsBool()) throw std::runtime_error(std::string(command) + " failed: " + engine::DumpJson(answer));
  return answer;
}

}  // namespace test_support
