/*
 * Plays the village from the medals that restore a building to the reward it gives, with the
 * tutorials that lead there. A test arranges the account and logs in first, then wins stages on a
 * small board of its own or opens a building's dialog directly. The results are read from the
 * screens, from the client's user data and from the account on the server, which may differ while
 * a request is refused.
 */
#include "drive/menu_commands.h"
#include "engine/render/sprite.h"
#include "engine/scene/scenes.h"
#include "engine/ui/layout.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "screens/outgame_ui_manager.h"
#include "screens/tutorial/outgame_tutorial_manager.h"
#include "server/game_server.h"
#include "startup/userdata/user_info_manager.h"
#include "support/stage_test.h"

namespace Tumbleroo::OutGame {
namespace {

using Sub = eOutGameSubUIType;
using testing::Contains;
using testing::ElementsAre;

constexpr int kCottage = 1, kBoathouse = 5, kBram = 203101;

/// The cottage needs the stages 2 and 3, each with a gold medal.
class Village : public test_support::StageTest {
 protected:
  void LogIn(int opened, int grade, bool tutorials) {
    // Registered before the login, because the server applies it when it makes the new account.
    // With tutorials left unfinished, the map will run them.
    server().ArrangeNewAccounts([=](Server::Player& player) {
      player.UseCharacter(Server::Player::kPlainCharacter);
      player.OpenUpTo(opened, grade);
      if (!tutorials) player.FinishTutorials();
    });
    drive::LogIn(driver());
  }

  // Read afresh at each call, so it shows what the server holds now and not what the client
  // believes.
  Server::Account Account() { return server().Read(server().PlayerUids().back()); }
  // In these tests 1 is a reward that waits to be claimed, and 2 one that has been handed out.
  static int RewardFlag(int building) {
    return CurrentUser().villageRestoreInfo_.GetTotalVillageRestoreInfo(building).reward_flag;
  }
  void Await(Sub kind) {
    // A screen can be the current one while input is still blocked, and a press would then have no
    // effect, so both are waited for.
    driver().RunUntil(EnumName(kind),
                      [=] { return Screens().SubKind() == kind && !Screens().IsInputBlockerEnabled(); });
  }

  /// Clears the stage with one move, and leaves for the map.
  void Win(int stage, bool gold) {
    setup.id = stage;
    // Entering a stage this way would otherwise count every tutorial as done.
    setup.arrange = [done = Account().clearedTutorials](Server::Player& player) {
      // `done` was copied when the lambda was made, before the stage is entered, so this puts back
      // the list as it stood then.
      player.account().clearedTutorials = done;
    };
    // One turn and a goal of 10 points end the stage with the first move. For gold the three
    // medals lie at 10, 11 and 12, which a clear passes together; otherwise the second lies at
    // 900000, out of reach, and only the first is won. The doubled braces come out of Format as
    // single ones.
    Start("b b c b / c d k r / d k k s",
          Format("{{turn: 1, mission: {{type: SCORE, goalValue: 10}}, medalScores: {0}}}",
                 gold ? "[10, 11, 12]" : "[10, 900000, 999000]"));
    drive::Autoplay(driver());
    // Presses Back at each check until the puzzle's scene is left; the comma makes the scene's
    // name the condition.
    driver().RunUntil("the map", [this] { return driver().Back(), Scenes::ActiveName() != "Game"; });
  }

  /// Waits for that step of a tutorial to have had its say, and taps what it names.
  void Follow(const std::string& step, const std::string& target = "TapArea") {
    const std::string overlay = "TutorialStep_" + step;
    driver().RunUntil(overlay, [&] { return Scenes::FindObject(overlay); });
    driver().RunSeconds(3);
    // The path goes through the overlay, so the overlay's own copy is tapped and not the object
    // behind it. A copy has one more "(Clone)" in its name: the map's "Build_01-a(Clone)" is
    // "Build_01-a(Clone)(Clone)" here.
    driver().Press(overlay + "/" + target);
    driver().RunFrames();
    ASSERT_FALSE(Scenes::FindObject(overlay));
  }

  /// What the map has to show is over, and the figure has walked on.
  void ExpectIdleMapAt(int stage) {
    drive::LogIn(driver());
    EXPECT_EQ(CurrentUser().stageInfo_.CharStandingStageID(), stage);
  }
};

TEST_F(Village, TheTutorialsLeadFromTheFirstMaterialToTheRewardAndTheCharacters) {
  LogIn(2, ServerDefine::GoldMedal, /*tutorials=*/true);
  Win(2, /*gold=*/true);
  Follow("1-1");
  Follow("1-2", "Build_01-a(Clone)(Clone)");
  Follow("1-3");
  Follow("1-4");
  Follow("1-5", "Close(Clone)");
  ExpectIdleMapAt(3);
  EXPECT_THAT(Account().clearedTutorials, ElementsAre(1));

  // The second gold medal completes the cottage, which sets off the second tutorial.
  Win(3, /*gold=*/true);
  Follow("2-1", "Claim(Clone)");
  Follow("2-2", "Confirm(Clone)");
  Follow("2-3", "Characters(Clone)");
  Follow("2-4", "PuzzleTab(Clone)");
  Follow("2-5");
  Follow("2-6", "Back(Clone)");
  ExpectIdleMapAt(4);
  EXPECT_THAT(Account().clearedTutorials, ElementsAre(1, 2));
  EXPECT_THAT(Account().rewardedBuildings, ElementsAre(kCottage));
  // One digit for each of the four pieces: the cottage has given the first. All four together read
  // "1111".
  EXPECT_EQ(Account().puzzles.at(kBram), "1000");

  driver().Restart();
  drive::LogIn(driver());
  // After the restart the client knows only what it was sent at login, so these values were saved.
  EXPECT_TRUE(CurrentUser().tutorialInfo_.IsTutorialAlreadyComplete(2));
  EXPECT_EQ(RewardFlag(kCottage), 2);
  driver().Press("Build_01-a(Clone)");
  Await(Sub::SU_BuildingRestoreInfoPopup);
  EXPECT_THAT(driver().VisibleTexts(), Contains("Received"));
}

TEST_F(Village, MissingMedalsAreExplainedAndARefusedClearingKeepsTheTutorialRunning) {
  LogIn(3, ServerDefine::BronzeMedal, /*tutorials=*/true);
  // Changes the client alone, so that the third tutorial can come up without the first being
  // played.
  CurrentUser().tutorialInfo_.UpdateTutorialInfo({{.tuto_id = 1, .clear = 1}});
  Win(3, /*gold=*/false);
  Follow("3-1");
  // Goes in between the two steps, because the tap on the second one sends the clearing. After the
  // refusal the tutorial is neither complete nor over, and no other may open.
  server().InjectFault(Server::Fault::ErrorCode("cs_tutorial_clear_req", 258));
  Follow("3-2");
  driver().RunSeconds(2);
  EXPECT_FALSE(CurrentUser().tutorialInfo_.IsTutorialAlreadyComplete(3));
  EXPECT_TRUE(OutGameTutorialManager::IsTutorialRunning());
  EXPECT_FALSE(OutGameTutorialManager::BroadCastEvent_TutorialOpen(eTutoOpenID::First_Restore_Effect_End));
}

TEST_F(Village, TheDriversLoginFindsItsWayThroughTheTutorials) {
  LogIn(2, ServerDefine::GoldMedal, /*tutorials=*/true);
  for (const int stage : {2, 3}) {
    Win(stage, /*gold=*/true);
    // Nothing here follows the steps: the login itself has to tap through each tutorial.
    ExpectIdleMapAt(stage + 1);
  }
  EXPECT_THAT(Account().clearedTutorials, ElementsAre(1, 2));
}

TEST_F(Village, NoMonkeyFreezesATutorial) {
  LogIn(2, ServerDefine::GoldMedal, /*tutorials=*/true);
  Win(2, /*gold=*/true);
  Do("monkey 40");
  // The command may stop in the middle of a step, with input blocked for the moment. The block
  // only has to lift in time.
  driver().RunUntil("input", [] { return !Screens().IsInputBlockerEnabled(); });
}

TEST_F(Village, ABuildingOfAChapterNotYetLoadedShowsItsTrueStateAndARefusedClaimCanBeRepeated) {
  LogIn(58, ServerDefine::GoldMedal, /*tutorials=*/false);
  // The account has played up to stage 58, but the client now knows nothing of chapter 2 or of the
  // state of its buildings.
  CurrentUser().stageInfo_.chapterIdList_RecievedByServer.erase(2);
  CurrentUser().villageRestoreInfo_.dicTotalVillageRestoreInfo_.clear();
  const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
  option->restoreTableID_ = kBoathouse;
  Screens().OpenSubUI(Sub::SU_BuildingRestoreInfoPopup, option);

  // The fault is used up by one request: the first claim is refused and leaves the flag at 1, the
  // second goes through.
  server().InjectFault(Server::Fault::ErrorCode("cs_village_reward_req", 258));
  driver().Press("Claim");
  driver().Press("POP_OneBtn(Clone)/Confirm");
  EXPECT_EQ(RewardFlag(kBoathouse), 1);
  driver().Press("Claim");
  Await(Sub::SU_CharacterPuzzle);
  EXPECT_THAT(Account().rewardedBuildings, ElementsAre(kBoathouse));
}

// A building that asks for few stages gets a well of its rows, not one half empty, and the dialog closes up around it.
TEST_F(Village, TheWellOfStagesIsSizedToTheRowsItHolds) {
  LogIn(20, ServerDefine::GoldMedal, /*tutorials=*/false);
  // Below the screen's dialog, by path.
  const auto find = [](const char* path) {
    // A missing object fails the test without ending it: `bounds` then gives an empty rectangle
    // instead of reading through null.
    Object* found = Screens().CurSubUI_ ? Screens().CurSubUI_->object().Find(std::string("Dialog/") + path) : nullptr;
    EXPECT_TRUE(found) << path;
    return found;
  };
  const auto bounds = [&](const char* path) {
    const Object* object = find(path);
    return object ? object->Get<Sprite>()->WorldBounds() : Rect{};
  };
  constexpr float kCellHeight = 114, kMostSpare = 40;
  // The cottage asks for two stages, the bakery for four and the treehouse for five: one, two and three rows.
  for (const auto& [building, rowCount] : {std::pair(1, 1), std::pair(2, 2), std::pair(4, 3)}) {
    const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
    option->restoreTableID_ = building;
    Screens().OpenSubUI(Sub::SU_BuildingRestoreInfoPopup, option);
    Await(Sub::SU_BuildingRestoreInfoPopup);
    driver().RunSeconds(1);
    const Rect well = bounds("Content/Stages"),
               dialog = Screens().CurSubUI_->object().Find("Dialog")->Get<Sprite>()->WorldBounds();
    const Object* rows = find("Content/Stages/Rows");
    if (!rows) return;
    // The children are measured in the space of the rows, and are brought into world space to be
    // compared with the well.
    const Rect chips = rows->WorldTransform().Apply(MeasureChildren(*rows).value_or(Rect{}));
    // Turns layout units into world units. A well 287 wide gives 0.5, so two rows should be 2 *
    // 114 * 0.5 = 114 high, give or take 20.
    const float scale = well.width() / 574;
    EXPECT_NEAR(chips.height(), static_cast<float>(rowCount) * kCellHeight * scale, kMostSpare * scale) << building;
    EXPECT_LT(well.height() - chips.height(), kMostSpare * scale) << building << ": the well hugs its rows";
    // With y growing upwards, the location lies above the well and the button below it.
    EXPECT_GT(bounds("Content/Location").min.y, well.max.y) << building;
    EXPECT_LT(bounds("Content/Claim").max.y, well.min.y) << building;
    EXPECT_GT(bounds("Content/Claim").min.y, dialog.min.y) << building << ": the button stays inside the dialog";
    Screens().CloseSubUI();
    driver().RunSeconds(1);
  }
}

TEST_F(Village, FourClaimsCompleteAPuzzleIntoACharacterWhoStaysAfterARestart) {
  LogIn(20, ServerDefine::GoldMedal, /*tutorials=*/false);
  for (int building = 0; building < 4; ++building) {
    driver().Press("Restore");
    // The dialog opens at the cottage each time, claimed or not, so building 3 is three presses of
    // Next away.
    for (int step = 0; step < building; ++step) driver().Press("Next");
    driver().Press("Claim");
    Await(Sub::SU_CharacterPuzzle);
    // The fourth piece completes the puzzle, and the character's own screen follows before Confirm
    // can be pressed.
    if (building == 3) Await(Sub::SU_CharacterGet);
    driver().Press("Confirm");
    driver().RunSeconds(1);
    ASSERT_FALSE(Screens().CurSubUI_ || Screens().CurPopUpUI_);
    EXPECT_EQ(UserInfoManager::Instance()->IsHaveMIDX(kBram), building == 3);
  }
  EXPECT_THAT(Account().rewardedBuildings, ElementsAre(1, 2, 3, 4));

  driver().Restart();
  drive::LogIn(driver());
  EXPECT_TRUE(UserInfoManager::Instance()->IsHaveMIDX(kBram));
  EXPECT_EQ(CurrentUser().characterPuzzleInfo.SearchCharInfoFromIdx(kBram)->piece, "1111");
  EXPECT_EQ(RewardFlag(4), 2);
}

// The buildings that give goods rather than a piece: the Gift Barn and the Kite Shop.
class ChestBuilding : public Village,
                      public testing::WithParamInterface<std::tuple<int, const char*, int, eGoodsType, int>> {};

TEST_P(ChestBuilding, GivesItsGoodsOutOfAChest) {
  const auto [opened, building, id, goods, amount] = GetParam();
  LogIn(opened, ServerDefine::GoldMedal, /*tutorials=*/false);
  // Taken before the claim, as the account may already hold some of these goods.
  const int held = CurrentUser().goodsInfo.GetGoodsCount(goods);
  // The Kite Shop lies two map pieces below the place of the player.
  const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
  option->restoreTableID_ = id;
  Screens().OpenSubUI(Sub::SU_BuildingRestoreInfoPopup, option);
  Await(Sub::SU_BuildingRestoreInfoPopup);
  driver().Press("Reward");
  driver().RunSeconds(1);
  EXPECT_EQ(Screens().PopupKind(), eOutGamePopUpUIType::POP_BuildingRewardDesc);
  driver().Back();
  driver().Press("Claim");
  Await(Sub::SU_ChestOpenEffect);
  driver().RunSeconds(3);
  // The amount is shown with a thousands separator: 1500 reads "+1,500", and 10 reads "+10".
  EXPECT_THAT(driver().VisibleTexts(), Contains(Format("+{0}", FormatValue(amount, "#,##0"))));
  driver().Press("Confirm");
  driver().RunSeconds(1);
  EXPECT_FALSE(Screens().CurSubUI_ || Screens().CurPopUpUI_);
  // The building may lie on a piece of the map that is not loaded, so its mark is checked only if
  // it is there.
  if (const Object* onTheMap = Scenes::FindObject(building)) EXPECT_FALSE(onTheMap->Find("RewardMark")->IsActive());
  EXPECT_EQ(CurrentUser().goodsInfo.GetGoodsCount(goods), held + amount);
  EXPECT_THAT(Account().rewardedBuildings, ElementsAre(id));
}

// The runs are named after the building's id, "13" and "14", since the object names hold
// characters that a test name may not have.
INSTANTIATE_TEST_SUITE_P(Village, ChestBuilding,
                         testing::Values(std::tuple(13, "Build_01-e(Clone)", 13, eGoodsType::Ruby, 10),
                                         std::tuple(41, "Build_02-e(Clone)", 14, eGoodsType::Gold, 1500)),
                         [](const auto& run) { return std::to_string(std::get<2>(run.param)); });

}  // namespace
}  // namespace Tumbleroo::OutGame
