/*
 * Checks small helpers for random numbers, digits, angles, text, encryption, time and movement.
 * Most are pure functions compared with worked values. The tests that need a clock, a scene or a
 * restart use the engine fixture, where time moves under the test's control.
 */
#include "foundation/util.h"

#include "engine/io/crypto.h"
#include "foundation/corvane/util.h"
#include "foundation/singleton.h"
#include "foundation/storage/save_local_util.h"
#include "support/engine_test.h"

namespace Tumbleroo::OutGame {
namespace {

using testing::ElementsAre;
using UtilTest = test_support::EngineTest;
using Common = Corvane::Util;

TEST_F(UtilTest, RandomRangesIncludeTheirEndsAndRealsRunOneFurther) {
  std::set<int> wholes;
  std::set<std::vector<int>> orders;
  float largest = 0;
  // Enough draws to make a miss practically impossible: all 3! = 6 orders of the list turn up, and
  // the largest real comes close to 2, one above the upper bound given.
  for (int i = 0; i < 500; ++i) {
    wholes.insert(Common::RandomMinMax(3, 5));
    largest = std::max(largest, Common::RandomMinMax(0.0f, 1.0f));
    std::vector list = {1, 2, 3};
    Common::Shuffle(list);
    orders.insert(list);
  }
  EXPECT_THAT(wholes, ElementsAre(3, 4, 5));
  EXPECT_NEAR(largest, 2, 0.1);
  EXPECT_EQ(orders.size(), 6u);
}

TEST(Util, DigitsAnglesAndCurves) {
  // Anything below 10 counts as one digit, including negative numbers such as -50.
  for (const auto& [number, digits] : {std::pair(-50, 1), {0, 1}, {9, 1}, {10, 2}, {999, 3}, {1000, 4}}) {
    EXPECT_EQ(Common::GetCipher(number), digits);
  }
  // Places are counted from the right, starting at 1. A place beyond the number gives 0.
  for (const auto& [place, digit] : {std::pair(1, 1), {3, 3}, {5, 0}})
    EXPECT_EQ(Common::GetCipherNum(4321, place), digit);

  EXPECT_FLOAT_EQ(Common::ContAngle(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 90);
  // Angles run on past 180 in one direction, so swapping the vectors turns 90 into 270 and not
  // into -90.
  EXPECT_FLOAT_EQ(Common::ContAngle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)), 270);
  EXPECT_FLOAT_EQ(Common::ContAngle(Vec2(1, 0), Vec2(0, -1)), 90);
  // The curve runs from the second point to the third, and the outer two only bend it. Halfway, y
  // is (9 x 16 + 9 x 16 - 0 - 0) / 16 = 18, above both ends.
  EXPECT_EQ(Common::GetSplineCurve({0, 0}, {0, 16}, {16, 16}, {16, 0}, 0.5f), Vec2(8, 18));
  // An exact half goes to the even digit, so 0.125 gives 0.12.
  EXPECT_EQ(Common::Round(0.125f, 2), 0.12f);
}

TEST(Util, TextsAndPixels) {
  // A letter after an apostrophe stays small, and a word in capitals keeps them.
  EXPECT_EQ(Common::ToTitleCase("the owl's hOOT, NPC"), "The Owl's Hoot, NPC");
  // The separators are dropped, and empty pieces between them are skipped.
  EXPECT_EQ(Common::ToTitleCase("_hay__bale", '_'), "HayBale");
  // 90061 is 25 x 3600 + 60 + 1. Hours go on past 24 instead of turning into days.
  EXPECT_EQ(SaveLocalUtil::SecondToTimeStr(90061), "25:01:01");
  // Each target column takes the source column at x * 2 / 3 rounded down: 0, 0 and 1.
  EXPECT_THAT(Common::ResizeTexture(std::vector<uint32_t>{1, 2, 3, 4}, 2, 2, 3, 1), ElementsAre(1, 1, 2));
}

TEST(Util, TheStageCipherMatchesOpenSslAndRefusesDamage) {
  // From `openssl enc -des-ede -base64`, with the key text's MD5 digest as the key.
  EXPECT_EQ(Common::Encrypt("Tumbleroo", "73019264"), "vqRRtIh+Y3HbUzH4ZaEbHg==");
  // The text may hold a backslash followed by an n, as two characters. These pairs are removed
  // before decoding.
  EXPECT_EQ(Common::Decrypt("vqRRt\\nIh+Y3HbUzH4ZaEbHg==\\n", "73019264"), "Tumbleroo");
  for (const char* text : {"", "vqRRtIh+", "vqRRtIh+Y3E=", "not base64!"}) {
    EXPECT_THROW(Common::Decrypt(text, "73019264"), Crypto::Error) << text;
  }
}

TEST_F(UtilTest, RemainingTimeIsCutTowardZero) {
  for (const auto& [ahead, seconds] : {std::pair(10.9, 10), {-0.5, 0}, {-1.5, -1}}) {
    EXPECT_EQ(Util::GetRemainTimeSpan(Time::RealNow() + ahead).totalSeconds, seconds);
  }
  Time::UseVirtualCalendar(DateTime::FromUnix(0), 9 * 3600);
  std::string date, hour;
  // With a zone nine hours ahead, 16:00 becomes 01:00 on the next day, which here also changes the
  // year.
  Util::GetDateHourString(true, "2030-12-31", 16, date, hour);
  EXPECT_EQ(date + " " + hour, "2031/01/01 01");
}

TEST_F(UtilTest, AMoveFollowsItsOwnClockAndEndsExactlyOnce) {
  Object& real = Object::Create("Real");
  Object& scaled = Object::Create("Scaled");
  Component& owner = real.Add<Panel>();
  int ends = 0;
  // With scaled time stopped, the move that ignores the scale finishes and the other never leaves
  // its start, so one end is counted.
  Time::SetScale(0);
  owner.StartRoutine(Util::Co_StartChangeWorldPos(real, {1, 1}, {0.3f, 70}, 0.5f, nullptr, true, [&] { ++ends; }));
  owner.StartRoutine(Util::Co_StartChangeWorldPos(scaled, {1, 1}, {9, 9}, 0.5f, nullptr, false, [&] { ++ends; }));
  RunSeconds(1);
  // Compared exactly: the last step has to land on the target itself and not on a sum of small
  // steps.
  EXPECT_EQ(real.position, Vec2(0.3f, 70));
  EXPECT_EQ(scaled.position, Vec2(1, 1));
  EXPECT_EQ(ends, 1);
}

TEST_F(UtilTest, ASingletonIsInitialisedOnceARun) {
  struct Counter : Singleton<Counter> {
    void Init() override { Instance().value += 10; }
    int value = 0;
  };
  ++Counter::Instance().value;
  // Init adds 10 on first use and the increment adds 1. After the restart the value is 10 and not
  // 21, so both the old value and the note that Init had run are gone.
  EXPECT_EQ(Counter::Instance().value, 11);
  Restart();
  EXPECT_EQ(Counter::Instance().value, 10);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
