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
#include "screens/outgame_ui_manager.h"
#include "server/rules/player.h"
#include "startup/userdata/stored_result.h"
#include "startup/userdata/user_info_manager.h"
#include "support/stage_test.h"

namespace Tumbleroo {
namespace {

using drive::Driver;
using OutGame::StoredResult;
using Server::Account;
using Server::Player;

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

/// Closes what a reply opened, and leaves the stage or the full screen it is on, until the map is idle again.
void ReturnToMap(Driver& driver) {
  using namespace OutGame;
  for (int tries = 0; tries < 6; ++tries) {
    driver.RunSeconds(1);
    if (Game::GameManager::I() && !Game::GameManager::I()->IsOver()) {
      drive::Settle(driver);
      driver.Back();
      driver.Press("Exit");
    } else if (Screens().PopupKind() != eOutGamePopUpUIType::None || Screens().SubKind() != eOutGameSubUIType::None) {
      driver.Back();
    } else if (driver.FindPressable("Back")) {
      driver.Press("Back");
    }
  }
}

/// One press that sends a page to spend or to grant something, on an account made for it.
struct Exchange {
  std::string page;
  std::function<void(Player&)> account;
  /// Driver commands that lead to the screen.
  std::vector<std::string> open;
  /// The presses from there, the last of which sends the page.
  std::vector<std::string> presses;
};

void Carry(Driver& driver, const Reach& reach, const Exchange& exchange) {
  ServerOf(driver).ArrangeNewAccounts([&](Player& player) {
    player.UseCharacter(Player::kPlainCharacter);
    player.FinishTutorials();
    exchange.account(player);
  });
  drive::LogIn(driver);
  for (const std::string& command : exchange.open) {
    const Value answer = driver.Execute(command);
    if (!answer["ok"].AsBool()) throw std::runtime_error(command + ": " + DumpJson(answer));
  }
  driver.RunSeconds(1);
  reach(Begun);
  for (const std::string& button : exchange.presses) {
    driver.Press(button);
    driver.RunSeconds(1);
  }
  driver.RunUntil(exchange.page, [&] { return ServerOf(driver).RequestCount(exchange.page) == 1; });
  reach(Applied);
  ReturnToMap(driver);
  reach(Shown);
}

constexpr int kMovesItem = 110010;

const Exchange kExchanges[] = {
    {"cs_item_buy",
     [](Player& player) {
       player.OpenUpTo(12);
       player.SetCount(eGoodsType::Item, kMovesItem, 0);
     },
     {"press Stage_12", "frames 60", "press Slot1"},
     {"Right/Buy"}},
    {"cs_game_start",
     [](Player& player) { player.OpenUpTo(12); },
     {"press Stage_12", "frames 60", "press Slot1", "press Slot2"},
     {"Start"}},
    {"cs_char_random",
     [](Player& player) { player.OpenUpTo(12); },
     {"press Draw", "frames 90"},
     {"RubyDraw/Paid", "Confirm"}},
    {"cs_lucky_capsule", [](Player& player) { player.OpenUpTo(12); }, {"press Capsule"}, {"Free"}},
    {"cs_mailbox_acquire",
     [](Player& player) { player.OpenUpTo(12); },
     {"press Mail"},
     {"MailScrollViewElement_000/Take"}},
    {"cs_quest_reward",
     [](Player& player) {
       player.OpenUpTo(4);
       player.StartDueQuests();
       player.AdvanceQuests(Server::QuestGoal::ClearStages, 3);
     },
     {"press Entries/QuestIcon(Clone)"},
     {"Receive"}},
    {"cs_village_reward_req",
     [](Player& player) { player.OpenUpTo(20, OutGame::ServerDefine::GoldMedal); },
     {"press Restore"},
     {"Claim"}},
};

struct StageFiles : test_support::StageTest {
  using StageTest::FileOf;
};

/// A continue bought on the last move of a board, after which the stage is given up.
void BuyContinue(Driver& driver, const Reach& reach) {
  drive::EnterStage(driver, {.id = kStage, .file = StageFiles::FileOf("b b c b # d d k d", "turn: 1")});
  drive::Settle(driver);
  drive::DragCell(driver, {4, 1}, {3, 1});
  drive::Settle(driver);
  reach(Begun);
  driver.Press("ContinueDialog/Buy");
  driver.RunSeconds(1);
  driver.Press("Confirm");
  driver.RunUntil("the continue", [&] { return ServerOf(driver).RequestCount("cs_game_consecutively") == 1; });
  reach(Applied);
  ReturnToMap(driver);
  reach(Shown);
}

/// What a deed may change.
struct Holdings {
  Holdings() = default;
  explicit Holdings(Account account) : gold(std::exchange(account.currencies[eGoodsType::Gold], 0)) {
    // Times say when something happened, which a second run need not repeat to the second.
    for (Server::OwnedCharacter& character : account.characters) {
      exp += std::exchange(character.exp, 0);
      character.harvestAt = 0;
    }
    std::vector<int> mails, quests;
    for (const Server::Mail& mail : account.mailbox) mails.push_back(mail.seq);
    for (const auto& [id, quest] : account.quests) quests.push_back(static_cast<int>(quest.state));
    rest = Format(
        "stage {0}, mails {1} {2}, goods {3}, items {4}, characters {5}, puzzles {6}, buildings {7}, quests {8}, "
        "free capsule taken {9}",
        account.stageMax, account.lastMailSeq, ToJson(mails), ToJson(account.currencies), ToJson(account.items),
        ToJson(account.characters), ToJson(account.puzzles), ToJson(account.rewardedBuildings), ToJson(quests),
        account.freeCapsuleAt != 0);
  }
  bool operator==(const Holdings&) const = default;

  /// These two depend on the medal.
  int gold = 0, exp = 0;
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
  using Play = std::function<void(Driver&, const Reach&)>;

  /// With a seed, the server draws the same in every run.
  explicit Deed(Play play, std::optional<uint64_t> seed = {}) : play_(std::move(play)), seed_(seed) {
    Log::SetLevel(Log::Level::Warning);
    const test_support::TempFolder home;
    Driver driver({.home = home.path(), .seed = seed_});
    play_(driver, [&](Moment moment) {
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
    for (const int Holdings::* pay : {&Holdings::gold, &Holdings::exp}) {
      EXPECT_LE(holdings.*pay, after_.*pay);
      EXPECT_GE(holdings.*pay, reached >= Sending ? after_.*pay : std::min(before_.*pay + 1, after_.*pay));
    }
  }

  std::vector<Moment> moments;

 private:
  Moment PlayUntilKilled(const std::filesystem::path& home, Moment moment, std::chrono::nanoseconds delay) const {
    void* shared = mmap(nullptr, sizeof(Moment), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto& reached = *static_cast<volatile Moment*>(shared);
    const pid_t child = fork();
    if (child == 0) {
      CatchAndReport([&] {
        Driver driver({.home = home, .seed = seed_});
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
  std::optional<uint64_t> seed_;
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

/// The other purchases and grants; the draws are seeded, so that every run draws the same.
std::vector<Deed> Exchanges() {
  constexpr uint64_t kSeed = 1;
  std::vector<Deed> deeds;
  for (const Exchange& exchange : kExchanges) {
    SCOPED_TRACE(exchange.page);
    deeds.emplace_back([&exchange](Driver& driver, const Reach& reach) { Carry(driver, reach, exchange); }, kSeed);
  }
  deeds.emplace_back(BuyContinue, kSeed);
  return deeds;
}

TEST(Killed, EveryOtherPurchaseAndGrantIsPaidAndDeliveredOnce) {
  // Between the server's commit and the game's reading of the reply.
  const std::vector<Deed> deeds = Exchanges();
  for (size_t i = 0; i < deeds.size(); ++i) {
    SCOPED_TRACE(i < std::size(kExchanges) ? kExchanges[i].page : "cs_game_consecutively");
    deeds[i].ExpectToSurvive(Applied);
  }
}

// The long run, by the wall clock: see long_run.sh.
TEST(Killed, DISABLED_At200RandomMoments) {
  std::vector<Deed> deeds = Exchanges();
  deeds.emplace_back(BuyHearts);
  deeds.emplace_back(ClearStage);
  std::mt19937 chance(std::random_device{}());
  // From 10 microseconds to 30 milliseconds, so that single writes are hit as well as whole exchanges.
  std::uniform_real_distribution exponent(4.0, 7.5);
  for (int kill = 0; kill < 200; ++kill) {
    SCOPED_TRACE(Format("deed {0}", kill % deeds.size()));
    const Deed& deed = deeds[kill % deeds.size()];
    deed.ExpectToSurvive(deed.moments[chance() % deed.moments.size()],
                         std::chrono::nanoseconds(std::lround(std::pow(10, exponent(chance)))));
  }
}

}  // namespace
}  // namespace Tumbleroo
