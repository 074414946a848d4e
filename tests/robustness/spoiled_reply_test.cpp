// Plays journeys through the game while the server misbehaves on one page at a time.
#include <unistd.h>

#include "drive/menu_commands.h"
#include "engine/base/diagnostics.h"
#include "engine/io/files.h"
#include "engine/scene/register.h"
#include "screens/outgame_ui_manager.h"
#include "server/rules/player.h"
#include "support/stage_test.h"

namespace Tumbleroo::OutGame {

/// Notes whether a message follows the spoiled request, since a command may close it again.
class FaultWitness : public Component {
  COMPONENT(FaultWitness, Component)

  std::function<bool()> wasSent;
  bool sawMessage = false;

  static bool IsMessageShown() {
    if (!OutGameUIManager::Instance()) return false;
    // The title has a popup of its own.
    return Screens().PopupKind() == eOutGamePopUpUIType::POP_OneBtn ||
           (Screens().MainKind() == eOutGameMainUIType::MU_Intro &&
            Screens().CurMainUI_->object().Find("OneButton")->IsActive());
  }

  void OnLateFrame() override { sawMessage = sawMessage || (IsMessageShown() && wasSent()); }
};

REGISTER_COMPONENT(FaultWitness);

namespace {

using drive::Driver;
using Server::Fault;
using Server::Player;
using Journey = std::vector<std::string>;
/// What the game or its server is given before the journey's first command.
using Preparation = std::function<void(Driver&)>;

const Journey kStage = {"stage 2", "autoplay"};
const Journey kHearts = {"map 12", "press Hearts", "press One/Buy"};

/// Each new account is past its tutorials, plays the plain character, and is changed so.
Preparation NewAccounts(std::function<void(Player&)> change) {
  return [change = std::move(change)](Driver& driver) {
    driver.game().embeddedServer()->ArrangeNewAccounts([change](Player& player) {
      player.UseCharacter(Player::kPlainCharacter);
      player.FinishTutorials();
      change(player);
    });
  };
}

struct StageFiles : test_support::StageTest {
  using StageTest::FileOf;
};

/// A board with one move left, on which a continue is offered.
const std::string kLastMoveFile =
    (std::filesystem::temp_directory_path() / Format("tumbleroo-last-move-{0}.txt", getpid())).string();

const struct LastMoveFileRemover {
  ~LastMoveFileRemover() { std::filesystem::remove(kLastMoveFile); }
} kLastMoveFileRemover;

void WriteLastMoveFile(Driver&) {
  Files::WriteAtomically(kLastMoveFile, StageFiles::FileOf("b b c b # d d k d", "turn: 1"));
}

/// The server has spent the last heart behind the game's back, so that it refuses the next start.
void SpendTheHeartsBehindTheGamesBack(Driver& driver) {
  drive::LogInAtStage(driver, 12);
  Server::GameServer& server = *driver.game().embeddedServer();
  server.Arrange(server.PlayerUids().back(), [](Player& player) { player.SetCount(eGoodsType::Heart, 0, 0); });
}

struct JourneyCase {
  Journey journey;
  /// The pages that it is played for.
  std::vector<std::string> pages;
  Preparation prepare = {};
};

constexpr int kMovesItem = 110010, kSecondCharacter = 203101, kHarvester = 207101;
constexpr int64_t kFarFuture = 4'000'000'000;

const JourneyCase kJourneys[] = {
    {{"login"},
     {"cs_version",
      "cs_lumio_login",
      "cs_lumio_reservation",
      "cs_settings_info",
      "cs_char_info",
      "cs_char_piece_info",
      "cs_quest_info",
      "cs_item_info",
      "cs_stage_info",
      "cs_mailbox_info",
      "cs_push_gift",
      "cs_open_event",
      "cs_etc_info",
      "cs_tutorial_info",
      "cs_image_notice_info",
      "cs_monthly_info",
      "cs_package_character_info",
      "cs_char_select",
      "cs_game_start",
      "cs_game_end",
      "cs_attendance_event_info"}},
    {kStage, {"cs_game_end"}},
    {{"stage 12", "back", "press Exit"}, {"cs_game_end"}},
    {kHearts, {"cs_heart_buy"}},
    {{"map 12", "press Mail", "press MailScrollViewElement_000/Take"}, {"cs_mailbox_acquire"}},
    {{"map 12", "press Options", "frames 60", "press Push/Switch"}, {"cs_settings_set"}},
    {{"map 12", "press Options", "frames 60", "press Link"}, {"cs_lumio_idp_change"}},
    {{"map 12", "press Stage_12", "frames 60", "press Start"}, {"cs_game_start"}},
    {{"map 12 lumio", "press Stage_11"}, {"cs_stage_friend_score"}},
    {{"map 12", "press Draw", "frames 90", "press RubyDraw/Paid", "press Confirm"}, {"cs_char_random"}},
    {{"stage 30", "press Shuffle", "frames 30", "tap 360 760"}, {"cs_game_use_item"}},
    {{"map 12", "press Capsule", "press Free"}, {"cs_lucky_capsule"}},
    {{"map 12 lumio"}, {"cs_friend_add", "cs_friend_list", "cs_random_friend"}},
    {{"map 12 lumio", "press Friends", "press SendTab", "press HeartList/Row0/Friend1/Act"}, {"cs_friend_heart"}},
    {{"map 12 lumio", "press Friends", "press InviteList/Row0/Friend1/Act"}, {"cs_friend_invite_lumio"}},
    {{"map 12 lumio", "press Options", "press Withdraw", "press Confirm"}, {"cs_lumio_withdraw"}},
    {{"map 12 facebook"}, {"cs_friend_invite_reward_info"}},
    {{"map 12 facebook", "press Friends", "press RequestTab", "press Row0/Friend2", "press RequestHearts"},
     {"cs_friend_heart_demand"}},
    {{"login", "press Stage_12", "frames 60", "press Slot1", "press Right/Buy"},
     {"cs_item_buy"},
     NewAccounts([](Player& player) {
       player.OpenUpTo(12);
       player.SetCount(eGoodsType::Item, kMovesItem, 0);
       player.SetCount(eGoodsType::Ruby, 0, 100);
     })},
    {{"stage 2 " + kLastMoveFile, "swap 4 1 3 1", "press ContinueDialog/Buy", "frames 60", "press Confirm"},
     {"cs_game_consecutively"},
     WriteLastMoveFile},
    {{"login", "press Entries/QuestIcon(Clone)", "press Receive"}, {"cs_quest_reward"}, NewAccounts([](Player& player) {
       player.OpenUpTo(4);
       player.StartDueQuests();
       player.AdvanceQuests(Server::QuestGoal::ClearStages, 3);
     })},
    {{"login", "press Restore", "press Claim"}, {"cs_village_reward_req"}, NewAccounts([](Player& player) {
       player.OpenUpTo(20, ServerDefine::GoldMedal);
     })},
    {{"login", "press Characters", "frames 60", "press Card1", "frames 30", "press Confirm"},
     {"cs_char_change"},
     NewAccounts([](Player& player) {
       player.OpenUpTo(12);
       player.GiveCharacter(kSecondCharacter);
     })},
    {{"login", "press Characters", "frames 60", "press Card2"}, {"cs_char_skill_get"}, NewAccounts([](Player& player) {
       player.OpenUpTo(12);
       player.GiveCharacter(kHarvester).harvestAt = 1;  // long ripe
     })},
    // The login offers to keep an account that is being withdrawn, and takes the offer.
    {{"login"}, {"cs_lumio_withdraw_cancel"}, NewAccounts([](Player& player) {
       player.account().withdrawsAt = kFarFuture;
     })},
    {{"map 12 facebook", "press Friends", "frames 60", "press Invite"}, {"cs_friend_invite_add"}},
    {{"map 12 facebook", "press Friends", "frames 60", "press Invite", "frames 60", "press Claim"},
     {"cs_friend_invite_reward"}},
    {{"press Stage_12", "frames 60", "press Start"}, {"cs_heart_info"}, SpendTheHeartsBehindTheGamesBack},
    // The picture of a friend who stands on the map, on the way to stage 13.
    {{"map 12 lumio", "tap 458 1016"}, {"cs_friend_char"}},
    {{"login", "press Draw", "frames 90", "press GoldDraw/Coupon"}, {"cs_char_ticket"}, NewAccounts([](Player& player) {
       player.OpenUpTo(12);
       player.SetCount(eGoodsType::CouponNormal, 0, 1);
     })},
};

const StringMap<Fault> kFaults = {
    {"time-out", {"", Fault::Kind::Stall}},
    {"lost reply", {"", Fault::Kind::LoseReply}},
    {"HTTP 500", {"", Fault::Kind::HttpError}},
    {"empty body", {"", Fault::Kind::Lie, ""}},
    {"garbled body", {"", Fault::Kind::Lie, "{\"error\":0,\"<html>\xff"}},
    {"outage code", Fault::ErrorCode("", 980)},
    {"refusal code", Fault::ErrorCode("", 212)},
};

/// Longer than any time-out.
constexpr int kPatienceFrames = 45 * 60;

FaultWitness& AddWitness() {
  Object& object = Object::Create("FaultWitness");
  object.KeepAcrossScenes();
  return object.Add<FaultWitness>();
}

/// The player is told, and after the message either the game ends and starts again, or the map can be reached.
void ExpectAWayOnOrOut(const Journey& journey, const std::string& page, const std::string& faultName,
                       const Preparation& prepare = {}) {
  SCOPED_TRACE(Format("{0} answered with {1} after `{2}`", page, faultName, journey.back()));
  const test_support::TempFolder home;
  Driver driver({.home = home.path()});
  if (prepare) prepare(driver);
  const Ref<FaultWitness> witness = &AddWitness();
  witness->wasSent = [&] { return driver.game().embeddedServer()->RequestCount(page) > 0; };
  Fault fault = kFaults.at(faultName);
  fault.target = page;
  driver.game().embeddedServer()->InjectFault(fault);

  // The command that meets the fault may well fail.
  for (const std::string& command : journey) {
    if (!witness->wasSent()) driver.Execute(command);
  }
  for (int frame = 0; frame < kPatienceFrames && !witness->sawMessage; ++frame) driver.RunFrames();
  ASSERT_TRUE(witness->wasSent());
  EXPECT_TRUE(witness->sawMessage);

  const auto hasQuit = [] { return Application::Current().quitRequested; };
  // A message may have to wait for a request behind it to give up, and so does the player.
  for (int frame = 0; frame < kPatienceFrames && driver.State()["blocked"].AsBool(); ++frame) driver.RunFrames();
  if (FaultWitness::IsMessageShown()) EXPECT_NO_THROW(driver.Press("Confirm"));
  driver.RunSeconds(1);
  if (!hasQuit()) {
    Value answer = driver.Execute("login");
    // That command does not leave a full screen such as the draw's by itself.
    if (!hasQuit() && driver.FindPressable("Back")) {
      driver.Press("Back");
      answer = driver.Execute("login");
    }
    EXPECT_TRUE(answer["ok"].AsBool() || hasQuit()) << DumpJson(answer);
  }
  if (hasQuit()) {
    driver.Restart();
    EXPECT_NO_THROW(drive::LogIn(driver));
  }
  EXPECT_THAT(Diagnostics::Current().exceptions, testing::IsEmpty());
}

TEST(SpoiledReply, LeavesAWayOnOrOutOfALoginAPurchaseAndAResult) {
  Log::SetLevel(Log::Level::Error);
  ExpectAWayOnOrOut({"map 12"}, "cs_item_info", "HTTP 500");
  for (const char* fault : {"lost reply", "garbled body"}) ExpectAWayOnOrOut(kHearts, "cs_heart_buy", fault);
  for (const char* fault : {"empty body", "refusal code"}) ExpectAWayOnOrOut(kStage, "cs_game_end", fault);
}

// The long run: see long_run.sh.
class SpoiledReplies : public testing::TestWithParam<int> {};

TEST_P(SpoiledReplies, DISABLED_OnEveryPageOfEveryJourney) {
  Log::SetLevel(Log::Level::Error);
  const std::string& faultName = std::next(kFaults.begin(), GetParam())->first;
  for (const auto& [journey, pages, prepare] : kJourneys) {
    for (const std::string& page : pages) ExpectAWayOnOrOut(journey, page, faultName, prepare);
  }
}

INSTANTIATE_TEST_SUITE_P(Each, SpoiledReplies, testing::Range<int>(0, kFaults.size()));

}  // namespace
}  // namespace Tumbleroo::OutGame
