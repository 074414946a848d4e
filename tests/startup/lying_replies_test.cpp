#include <climits>

#include "fuzz/user_data_replies.h"
#include "support/network_test.h"

namespace Tumbleroo::OutGame {
namespace {

class LyingReplies : public test_support::NetworkTest {
 protected:
  UserInfoManager& user = *UserInfoManager::Instance();
};

// Every whole number of every page's reply, at the ends of its range, with each kind of goods, is applied to the user
// data and read back as the screens read it, also after the clocks have moved on. Under the sanitizers an overflow on
// the way fails the test.
TEST_F(LyingReplies, AnyNumberOfAnyPageIsSafeToApplyAndToShow) {
  for (const int number : {INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, -1}) {
    for (const eGoodsType goods : EnumValues<eGoodsType>()) {
      const int kind = static_cast<int>(goods);
      SCOPED_TRACE(Format("{0} of kind {1}", number, kind));
#define PAGE(name, ...) Fuzz::ApplyToUserData(user, Fuzz::LyingReply<cs_##name##_c>(number, kind));
#include "protocol/packets/expand.inc"
      Fuzz::ReadUserData(user);
      for (const double seconds : {0.0, 1.0, 1e5, 1e7}) {
        Time::Skip(seconds);
        RunFrames();
        Fuzz::ReadUserData(user);
      }
    }
  }
}

}  // namespace
}  // namespace Tumbleroo::OutGame
