// The game is killed in a child process, and then started again here on what it left.
#include <csignal>
#include <ctime>
#include <random>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "drive/menu_commands.h"
#include "drive/stage_play.h"
#include "engine/base/diagnostics.h"
#include "puzzle/director/game_manager.h"
#include "startup/userdata/stored_result.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"

namespace Tumbleroo {
namespace {

using drive::Driver;
using OutGame::StoredResult;
using Server::Account;

/// How far a deed has come. From `Promised` on, the player must not lose it.
enum Moment { Begun, Promised, Sending, Applied, Shown };
using Reach = std::function<void(Moment)>;

constexpr int kStage = 2;

Server::GameServer& ServerOf(Driver& driver) { return *driver.game().embeddedServer(); }

void LogInWithRubies(Driver& driver) {
  ServerOf(driver).ArrangeNewAccounts([](Server::Player& player) {
    player.UseCharacter(Server::Player::kPlainCharacter);
    player.FinishTutorials();
    player.SetCount(eGoodsType::Heart, 0, 1);
    player.SetCount(eGoodsType::Ruby, 0, 100);
  });
  drive::LogIn(driver);
}

void BuyHearts(Driver& driver, const Reach& reach) {
  LogInWithRubies(driver);
  driver.Press("Hearts");
  driver.RunSeconds(1);
  reach(Begun);
  driver.Press("Five/Buy");
  driver.RunUntil("the purchase", [&] { return ServerOf(driver).RequestCount("cs_heart_buy") == 1; });
  reach(Applied);
  driver.Press("Confirm");
  reach(Shown);
}

void ClearStage(Driver& driver, const Reach& reach) {
  drive::EnterStage(driver, {.id = kStage});
  drive::Settle(driver);
  const Game::GameManager& game = *Game::GameManager::I();
  while (StoredResult::Flag() == 0) {
    if (game.turn == 1) reach(Begun);
    const drive::Move move = drive::BestMove().value();
    drive::DragCell(driver, move.from, move.to);
    driver.RunUntil("the move", [&] { return game.IsWaitingForTouch() || StoredResult::Flag() == 1; });
  }
  reach(Promised);
  driver.RunUntil("the stage's end", [&] { return game.IsOver(); });
  reach(Sending);
  driver.RunUntil("the report", [&] { return ServerOf(driver).RequestCount("cs_game_end") == 1; });
  reach(Applied);
  drive::Settle(driver);
  reach(Shown);
}

/// What a deed may change.
struct Holdings {
  Holdings() = default;
  explicit Holdings(Account account) : gold(std::exchange(account.currencies[eGoodsType::Gold], 0)) {
    rest = Format("stage {0}, exp {1}, mails {2}, goods {3}", account.stageMax, account.characters.at(0).exp,
                  account.lastMailSeq, ToJson(account.currencies));
  }
  bool operator==(const Holdings&) const = default;

  int gold = 0;
  std::string rest;
};

/// The account that the server has, which must also be what the game shows.
Holdings HoldingsOnMap(Driver& driver) {
  drive::LogIn(driver);
  EXPECT_EQ(ServerOf(driver).PlayerUids().size(), 1u);
  const Account account = ServerOf(driver).Read(ServerOf(driver).PlayerUids().at(0));
  EXPECT_EQ(OutGame::CurrentUser().stageInfo_.lastOpenedStageID_, account.stageMax);
  for (const auto& [type, count] : account.currencies)
    EXPECT_EQ(OutGame::CurrentUser().goodsInfo.GetGoodsCount(type), count);
  EXPECT_EQ(StoredResult::Flag(), 0);
  EXPECT_THAT(Diagnostics::Current().exceptions, testing::IsEmpty());
  return Holdings(account);
}

void KillSelfAfter(std::chrono::nanoseconds delay) {
  if (delay.count() == 0) raise(SIGKILL);
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGKILL;
  timer_t timer{};
  const itimerspec when{.it_interval = {}, .it_value = {.tv_sec = 0, .tv_nsec = delay.count()}};
  if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 || timer_settime(timer, 0, &when, nullptr) != 0) _exit(1);
}

/// Something that the player does, with the holdings before and after an undisturbed run of it.
class Deed {
 public:
  using Play = void (*)(Driver&, const Reach&);

  explicit Deed(Play play) : play_(play) {
    Log::SetLevel(Log::Level::Warning);
    const test_support::TempFolder home;
    Driver driver({.home = home.path()});
    play(driver, [&](Moment moment) {
      moments.push_back(moment);
      if (moment == Begun) before_ = Holdings(ServerOf(driver).Read(ServerOf(driver).PlayerUids().at(0)));
    });
    after_ = HoldingsOnMap(driver);
    EXPECT_NE(before_, after_);
  }

  /// Kills the game so long after that moment, and checks the next start.
  void ExpectToSurvive(Moment moment, std::chrono::nanoseconds delay = {}) const {
    SCOPED_TRACE(Format("killed {0} ns after moment {1}", delay.count(), static_cast<int>(moment)));
    const test_support::TempFolder home;
    const Moment reached = PlayUntilKilled(home.path(), moment, delay);
    Driver driver({.home = home.path(), .seed = 2});
    const Holdings holdings = HoldingsOnMap(driver);
    if (reached < Promised && holdings == before_) return;
    EXPECT_EQ(holdings.rest, after_.rest);
    // A clear whose last fever was cut short may have a lesser medal, which pays less.
    EXPECT_LE(holdings.gold, after_.gold);
    EXPECT_GE(holdings.gold, reached >= Sending ? after_.gold : std::min(before_.gold + 1, after_.gold));
  }

  std::vector<Moment> moments;

 private:
  Moment PlayUntilKilled(const std::filesystem::path& home, Moment moment, std::chrono::nanoseconds delay) const {
    void* shared = mmap(nullptr, sizeof(Moment), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto& reached = *static_cast<volatile Moment*>(shared);
    const pid_t child = fork();
    if (child == 0) {
      CatchAndReport([&] {
        Driver driver({.home = home});
        play_(driver, [&](Moment now) {
          reached = now;
          if (now == moment) KillSelfAfter(delay);
        });
        drive::LogIn(driver);
        sleep(1);
      });
      _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended by itself: " << status;
    const Moment last = reached;
    munmap(shared, sizeof(Moment));
    return last;
  }

  Play play_;
  Holdings before_, after_;
};

TEST(Killed, APurchaseIsPaidAndDeliveredOnce) {
  const Deed purchase(BuyHearts);
  for (const Moment moment : {Begun, Applied}) purchase.ExpectToSurvive(moment);
}

TEST(Killed, AClearIsKeptAndRewardedOnce) {
  const Deed clear(ClearStage);
  for (const Moment moment : {Promised, Applied}) clear.ExpectToSurvive(moment);
}

// The long run, by the wall clock: see long_run.sh.
TEST(Killed, DISABLED_At200RandomMoments) {
  const Deed deeds[] = {Deed(BuyHearts), Deed(ClearStage)};
  std::mt19937 chance(std::random_device{}());
  // From 10 microseconds to 30 milliseconds, so that single writes are hit as well as whole exchanges.
  std::uniform_real_distribution exponent(4.0, 7.5);
  for (int kill = 0; kill < 200; ++kill) {
    const Deed& deed = deeds[kill % 2];
    deed.ExpectToSurvive(deed.moments[chance() % deed.moments.size()],
                         std::chrono::nanoseconds(std::lround(std::pow(10, exponent(chance)))));
  }
}

}  // namespace
}  // namespace Tumbleroo
