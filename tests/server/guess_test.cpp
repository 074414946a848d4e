// Wrong session keys slow down whoever sends them, by address, and never the account's owner.
#include "engine/base/paths.h"
#include "server/game_service.h"
#include "server/request.h"
#include "server/server_test.h"

namespace Tumbleroo::Server {
namespace {

constexpr const char* kHome = "198.51.100.7";
constexpr const char* kPhone = "203.0.113.40";
constexpr const char* kStranger = "192.0.2.66";

// The service alone, so that each request can come from an address of its own.
class GuessTest : public testing::Test {
 protected:
  GuessTest() {
    service.SetTime(DateTime::FromFields({2027, 3, 10, 12}));
    victim = Login("victim", kHome);
    stranger = Login("stranger", kStranger);
  }

  DummyUserinfo Login(const std::string& playerId, const std::string& address) {
    cs_lumio_login_s form;
    form.playerid = playerId;
    form.zat = "secret-access-token-of-" + playerId;
    form.idpcode = "guest";
    const auto reply = FromJson<cs_lumio_login_c>(*service.Answer(form.kPageName, form.ToForm(), kUrl, address));
    EXPECT_EQ(reply.error, 0);
    return {reply.uid, reply.ukey};
  }

  // Only the error code comes back, 0 when the key was accepted. value() throws when the service
  // gives no answer, which fails the test.
  int HeartInfo(const IUserInfo& sender, const std::string& address) {
    const std::optional<std::string> reply =
        service.Answer(cs_heart_info_s::kPageName, cs_heart_info_s(sender).ToForm(), kUrl, address);
    return FromJson<cs_heart_info_c>(reply.value()).error;
  }
  // The key 1 is wrong unless it happens to be the right one, and then 2 is sent: a player with
  // key 77 gets 1, a player with key 1 gets 2.
  static DummyUserinfo Wrong(const IUserInfo& sender) { return {sender.uid, sender.ukey == 1 ? 2 : 1}; }

  static constexpr const char* kUrl = "http://127.0.0.1";
  GameService service{{.dataFolder = Paths::DefaultData(), .seed = 1}};
  DummyUserinfo victim{0, 0};
  DummyUserinfo stranger{0, 0};
};

// A wrong key and a closed address get the same code, so a closure shows only when a right key is
// refused.
const int kWrongKey = static_cast<int>(Error::ERROR_UKEY);

// Account ids follow each other, so a stranger tries them all, and unknown ones too.
TEST_F(GuessTest, AStrangerWhoTriesEveryAccountLocksOnlyThemselvesOut) {
  constexpr int kIds = 400;
  for (int uid = 1; uid <= kIds; ++uid) EXPECT_EQ(HeartInfo(DummyUserinfo(uid, 12345), kStranger), kWrongKey);
  EXPECT_EQ(HeartInfo(victim, kHome), 0);
  EXPECT_EQ(HeartInfo(victim, kPhone), 0) << "the owner's key is taken from anywhere else";
  EXPECT_EQ(HeartInfo(stranger, kStranger), kWrongKey) << "closed: not even the right key is compared";
  service.Skip(SessionKeys::kLongestClosure);
  EXPECT_EQ(HeartInfo(stranger, kStranger), 0);
}

TEST_F(GuessTest, EachWrongKeyPastTheFreeOnesClosesTheAddressForLongerUpToTheLongest) {
  for (int i = 0; i < SessionKeys::kFreeGuesses; ++i) EXPECT_EQ(HeartInfo(Wrong(victim), kStranger), kWrongKey);
  EXPECT_EQ(HeartInfo(stranger, kStranger), 0) << "these are free";
  // The free guesses are used up, so this key closes the address, and the right key that follows
  // is turned away with it.
  EXPECT_EQ(HeartInfo(Wrong(victim), kStranger), kWrongKey);
  EXPECT_EQ(HeartInfo(stranger, kStranger), kWrongKey) << "closed for a second";
  EXPECT_EQ(HeartInfo(victim, kHome), 0);
  service.Skip(1);
  // Open again after one second, the address guesses once more and is closed for two: refused
  // after the first, heard after both. The right keys sent meanwhile do not lengthen the wait.
  EXPECT_EQ(HeartInfo(Wrong(victim), kStranger), kWrongKey);
  service.Skip(1);
  EXPECT_EQ(HeartInfo(stranger, kStranger), kWrongKey) << "closed for two seconds";
  service.Skip(1);
  EXPECT_EQ(HeartInfo(stranger, kStranger), 0) << "a right key clears nothing";

  // Skipping the longest closure in each round opens the address again, so these keys are compared
  // and counted instead of being refused unheard.
  for (int i = 0; i < 40; ++i) {
    HeartInfo(Wrong(victim), kStranger);
    service.Skip(SessionKeys::kLongestClosure);
  }
  EXPECT_EQ(HeartInfo(Wrong(victim), kStranger), kWrongKey);
  service.Skip(SessionKeys::kLongestClosure - 1);
  EXPECT_EQ(HeartInfo(stranger, kStranger), kWrongKey) << "closed for the longest time";
  // The login itself is answered although the address is closed; only the request that carries the
  // session key is refused.
  stranger = Login("stranger", kStranger);
  EXPECT_EQ(HeartInfo(stranger, kStranger), kWrongKey) << "a login opens nothing either";
  EXPECT_EQ(HeartInfo(victim, kHome), 0);
}

// Many addresses that guess a little each: past the server's budget in a second, only addresses that have not guessed
// are heard until it ends.
TEST_F(GuessTest, PastTheServersBudgetOnlyAddressesThatHaveNotGuessedAreHeard) {
  const auto address = [](int i) { return Format("192.0.2.{0}", i); };
  // No address sends more than one key here, so it is their sum that uses up the budget.
  for (int i = 0; i < SessionKeys::kWrongKeysPerSecond; ++i) EXPECT_EQ(HeartInfo(Wrong(victim), address(i)), kWrongKey);
  EXPECT_EQ(HeartInfo(stranger, address(0)), kWrongKey);
  EXPECT_EQ(HeartInfo(victim, kPhone), 0);
  service.Skip(1);
  EXPECT_EQ(HeartInfo(stranger, address(0)), 0);
}

TEST(GuessSourceTest, AddressesOfOneMachineOrOneNetworkCountAsOne) {
  // The whole 127 block and the IPv6 loopback are one machine, an IPv4 address mapped into IPv6 is
  // that IPv4 address, and IPv6 addresses with the same first four groups are one network.
  const std::pair<std::string_view, std::string_view> kSame[] = {
      {"127.0.0.1", "127.3.2.1"},
      {"127.0.0.1", "::1"},
      {"::ffff:198.51.100.7", "198.51.100.7"},
      {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2:ffff::1"},
  };
  for (const auto& [one, other] : kSame) EXPECT_EQ(GuessSource(one), GuessSource(other)) << one << " " << other;
  const std::pair<std::string_view, std::string_view> kApart[] = {
      {"198.51.100.7", "198.51.100.8"},
      {"2001:db8:1:2::1", "2001:db8:1:3::1"},
      {"127.0.0.1", "128.0.0.1"},
  };
  for (const auto& [one, other] : kApart) EXPECT_NE(GuessSource(one), GuessSource(other)) << one << " " << other;
}

}  // namespace
}  // namespace Tumbleroo::Server
