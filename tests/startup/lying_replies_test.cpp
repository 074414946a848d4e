#include <climits>

#include "fuzz/user_data_replies.h"
#include "support/network_test.h"

namespace Tumbleroo::OutGame {
namespace {

// Each number gets a game of its own, so that what is checked is what its own lies set.
class LyingReplies : public test_support::NetworkTest, public testing::WithParamInterface<int> {
 protected:
  UserInfoManager& user = *UserInfoManager::Instance();
};

// Every whole number of every page's reply, at the ends of its range, with each kind of goods, is applied to the user
// data and read back as the screens read it, also after the clocks have moved on: what the screens take for granted
// holds throughout. Under the sanitizers an overflow on the way fails the test too.
TEST_P(LyingReplies, AnyNumberOfAnyPageIsSafeToApplyAndToShow) {
  const int number = GetParam();
  for (const eGoodsType goods : EnumValues<eGoodsType>()) {
    const int kind = static_cast<int>(goods);
    SCOPED_TRACE(Format("{0} of kind {1}", number, kind));
    // Checked after each page, since a later one may set again what an earlier one broke.
#define PAGE(name, ...)                                                       \
  Fuzz::ApplyToUserData(user, Fuzz::LyingReply<cs_##name##_c>(number, kind)); \
  EXPECT_THAT(Fuzz::BrokenAssumptions(user, number), testing::IsEmpty()) << #name;
#include "protocol/packets/expand.inc"
    Fuzz::ReadUserData(user);
    EXPECT_THAT(Fuzz::BrokenAssumptions(user, number), testing::IsEmpty());
    for (const double seconds : {1.0, 1e5, 1e7}) {
      Time::Skip(seconds);
      RunFrames();
      Fuzz::ReadUserData(user);
      EXPECT_THAT(Fuzz::BrokenAssumptions(user, number), testing::IsEmpty()) << seconds << " s later";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheEnds, LyingReplies, testing::Values(INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, -1));

}  // namespace
}  // namespace Tumbleroo::OutGame
