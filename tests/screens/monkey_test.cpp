#include <cstdlib>

#include "support/game_test.h"

namespace {

/// TUMBLEROO_MONKEY raises the number of taps, drags and back keys of each run.
class MonkeyTest : public test_support::GameTest, public testing::WithParamInterface<const char*> {};

TEST_P(MonkeyTest, NeitherThrowsNorFreezesTheGame) {
  const char* wanted = std::getenv("TUMBLEROO_MONKEY");
  Do(GetParam());
  Do(std::string("monkey ") + (wanted ? wanted : "600"));
}

// From the splash, and from the map before a chapter's gate, with friends about.
INSTANTIATE_TEST_SUITE_P(Starts, MonkeyTest, testing::Values("state", "map 20 facebook"));

}  // namespace
