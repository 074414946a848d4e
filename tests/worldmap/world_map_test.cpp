/*
 * Plays the game's world map through the `MapTest` fixture and checks what a player would meet
 * there: buttons, scrolling, the figure, friends and failed server replies. Most tests open the
 * map at a stage, act through the driver, then let game time run before they look, because
 * requests, animations and popups need frames to finish. Expectations come from scene objects,
 * from the server's request counts and from the map's own tables. The layout parser's test needs
 * no map and works on text alone.
 */
#include <malloc.h>

#include "engine/scene/screen.h"
#include "map_test.h"
#include "support/inline_template.h"
#include "worldmap/map_piece.h"
#include "worldmap/map_stage_table.h"
#include "worldmap/stage_effects.h"

namespace Tumbleroo::OutGame {
namespace {

using WorldMap = MapTest;

TEST(MapLayoutText, KeepsWhatCanBeRead) {
  const std::string stage = R"({"stageIndexInChapter": 5, "localPos": {"x": 1.5, "y": -2}, "pathLocalPosList": []})";
  // A layout is four lines: a count and a list of stages, then a count and a list of decor. The
  // count caps its list, so "1" before two stages keeps one and is no fault. A count of 3 before
  // two stages keeps both, yet reports a problem and gives up the decor after it.
  const std::string stages = "[" + stage + "," + stage + "]", decor = R"([{"path": "a/b"}])";
  const struct {
    std::string text;
    size_t stages, decor;
    bool faulty;
  } cases[] = {
      {" 2 \n" + stages + "\n1\n" + decor + "\nignored", 2, 1, false},
      {"1\r\n" + stages + "\r0\r\n" + decor, 1, 0, false},
      {"3\n" + stages + "\n1\n" + decor, 2, 0, true},
      {"2\n" + stages + "\nmany\n" + decor, 2, 0, true},
      {"2\n{", 0, 0, true},
      {"", 0, 0, true},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.text);
    const MapLayout::Layout layout = MapLayout::Parse(expected.text);
    EXPECT_EQ(layout.stages.size(), expected.stages);
    EXPECT_EQ(layout.decor.size(), expected.decor);
    EXPECT_EQ(!layout.problem.empty(), expected.faulty);
  }
}

TEST_F(WorldMap, TheStageTableKeepsChaptersUntilItIsCleared) {
  OpenMapAt(45);
  // Starts at -1 so that the 0 expected below proves the call writes the piece even when it
  // answers false.
  int piece = -1;
  EXPECT_FALSE(MapStageTable::IsMapStageDefined(12, piece));
  EXPECT_EQ(piece, 0);
  // Stage 12 adds chapter 1 beside chapter 3, which stage 45 brought in. With three pieces to a
  // chapter, piece 2 belongs to chapter 1 and piece 7 to chapter 3.
  MapStageTable::InitCurStage(12);
  EXPECT_TRUE(MapStageTable::IsStageInMap(12, 2));
  EXPECT_TRUE(MapStageTable::IsStageInMap(45, 7));
  EXPECT_EQ(MapStageTable::GetMapStageCount(), 20);
  MapStageTable::ClearStage();
  EXPECT_FALSE(MapStageTable::IsStageInMap(45, 7));
  // A stage beyond the last chapter counts as part of the last one.
  EXPECT_EQ(MapLayout::ChapterOf(9999), 3);
}

// Every return to the map reads the chapters of the stage played and of the one stood on.
TEST_F(WorldMap, ReadingAChapterAgainHoldsNoMoreMemory) {
  OpenMapAt(45);
  MapStageTable::InitCurStage(12);
  // Taken after chapter 1 has been read once, so the memory that its first reading rightly keeps
  // is not counted as growth.
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 200; ++i) MapStageTable::InitCurStage(12);
  // Shared among 200 readings this leaves about 40 bytes each: a leak of 41 bytes a reading adds
  // 8200 and fails the test.
  constexpr size_t kNoise = 8192;
  EXPECT_LT(mallinfo2().uordblks, before + kNoise);
  EXPECT_EQ(MapStageTable::GetMapStageCount(), 20);
}

TEST_F(WorldMap, ButtonsShowTheirStateAndOnlyOpenOnesAnswer) {
  OpenMapAt(2);
  EXPECT_TRUE(HasPicture(1, "stage_rank_bronze"));
  EXPECT_TRUE(HasPicture(2, "stage_on"));
  EXPECT_TRUE(HasPicture(3, "stage_off"));
  EXPECT_TRUE(HasPicture(4, "stage_quest"));
  EXPECT_TRUE(StageButton(3).object().Find("Gift"));
  EXPECT_FALSE(StageButton(5).object().Find("Gift"));
  EXPECT_LT(StageButton(1).object().WorldPosition().y, StageButton(8).object().WorldPosition().y);

  driver().Press("Stage_3");
  // Gives a popup time to open, without which finding none would prove little about the closed
  // stage.
  driver().RunSeconds(0.5);
  EXPECT_EQ(Screens().SubKind(), Sub::None);
  driver().Press("Stage_2");
  WaitFor(Sub::SU_StageReady);
}

TEST_F(WorldMap, ScrollsToItsEndWithoutAskingForLaterChaptersAndFindsTheFigureAgain) {
  OpenMapAt(10);
  EXPECT_NEAR(StageButton(10).object().WorldPosition().y, 0, 1);
  const MapPiece* piece = StageButton(10).parentMapPiece_;
  // Counted once the map is open, so that only requests caused by scrolling could raise it.
  const int requests = server().RequestCount("cs_stage_info");
  EXPECT_FALSE(driver().FindPressable("FindMe"));

  for (int swipe = 0; swipe < 10; ++swipe) {
    // The finger moves 700 units down, which pulls later stages into sight.
    driver().Drag({-340, 200}, {-340, -500});
    driver().RunSeconds(1);
  }
  EXPECT_NEAR(Scenes::FindObject("Map End")->WorldPosition().y, 0, 1);
  EXPECT_EQ(server().RequestCount("cs_stage_info"), requests);
  // The set names both later chapters although the request count has stood still.
  EXPECT_EQ(Stages().chapterIdList_MadeByClient, (std::set{2, 3}));

  driver().Press("FindMe");
  driver().RunSeconds(0.5);
  // The same pointer as before the swipes: stage 10 must still belong to the piece it started on
  // after the trip to the end and back.
  EXPECT_EQ(StageButton(10).parentMapPiece_, piece);
  EXPECT_NEAR(Figure().object().WorldPosition().y, 0, 1);
  EXPECT_FALSE(driver().FindPressable("FindMe"));
}

TEST_F(WorldMap, TheFigureIsClearOfTheTopBarAtTheEndOfTheFirstPiece) {
  OpenMapAt(7);
  EXPECT_LT(Figure().object().WorldPosition().y, Screen::Bounds().max.y - 300);
  EXPECT_TRUE(driver().FindPressable("Stage_7"));
}

// Under a dialogue or a popup the figure's bubble would stand out of place, undimmed or cut off by the speakers.
TEST_F(WorldMap, TheFigureTalksOnlyWhileNothingCoversTheMap) {
  OpenMapAt(5);
  const Object& bubble = *Figure().object().Find("Speech");
  // Thirty seconds at 60 frames a second, used both as the limit for a line to appear and as the
  // time the bubble must stay hidden.
  constexpr int kLongestQuiet = 30 * 60;
  driver().RunUntil("a line on the open map", [&] { return bubble.IsActive(); }, kLongestQuiet);
  driver().Press("Options");
  EXPECT_FALSE(bubble.IsActive()) << "a screen that opens hushes a line at once";
  // Ends early if the bubble appears, so the check that follows catches a line that showed for
  // only a few frames.
  for (int frame = 0; frame < kLongestQuiet && !bubble.IsActive(); ++frame) driver().RunFrames();
  EXPECT_FALSE(bubble.IsActive());
  driver().Back();
  driver().RunUntil("a line once the map is seen again", [&] { return bubble.IsActive(); }, kLongestQuiet);
}

TEST_F(WorldMap, AChapterWhoseRequestFailedHoldsNothingUpAndIsAskedForAgain) {
  OpenMapAt(45);
  Map& map = *Map::Instance();
  for (const Server::Fault& fault : {Server::Fault{"cs_stage_info"}, Server::Fault::ErrorCode("cs_stage_info", 251),
                                     Server::Fault{"cs_stage_info", Server::Fault::Kind::Lie, R"({"stage_max":45})"}}) {
    // Forgetting chapter 2 makes the map need it again. Index 4 lies among that chapter's pieces,
    // so the teleport has to send a request, and the fault must be in place before it.
    Stages().chapterIdList_RecievedByServer.erase(2);
    const int requests = server().RequestCount("cs_stage_info");
    server().InjectFault(fault);
    map.MoveScroll_TeleportWithAbsoluteIndex(4);
    driver().RunUntil("the pieces", [&] { return map.IsCreateMapDecorObjectEnd(); });
    driver().RunSeconds(1);
    // Exactly one more: the chapter is asked for again in each round, but a failure must not set
    // off repeated requests within the second just run.
    EXPECT_EQ(server().RequestCount("cs_stage_info"), requests + 1);
  }
  EXPECT_TRUE(map.GetMapStageObject(30)) << "a good reply without records still counts";
}

TEST_F(WorldMap, FriendsStackSpreadAndLeave) {
  OpenMapAt(10, "facebook");
  // A reference to the live user's data, so assigning an empty value here or further down clears
  // the real list. The map follows only after a refresh.
  GameFriendInfo& friends = CurrentUser().GameFriendInfo;
  friends = {};
  for (int n = 0; n < 10; ++n) {
    friend_list someone;
    someone.f_uidx = 9000 + n;
    someone.char_midx = 202101;
    // Five friends go to stage 10, where the player stands, and five to stage 11. The map picks
    // two of them beside the player and three on the other stage.
    someone.stage_max = n < 5 ? 10 : 11;
    friends.AddFriendInfo(someone);
  }
  muMainMenu::Instance()->RefreshFriendMapCharacter();
  const auto shown = [](int stageId) {
    return std::ranges::count_if(StageButton(stageId).DicCreatedStageFriendCharacter(),
                                 [](const auto& figure) { return figure->object().IsActive(); });
  };
  EXPECT_EQ(StageButton(10).DicResultStageFriendInfo().size(), 2u);
  EXPECT_EQ(StageButton(11).DicResultStageFriendInfo().size(), 3u);
  // Stacked, the friends on the player's stage have no active figure of their own, while stage 11
  // shows one for its group.
  EXPECT_EQ(shown(10), 0);
  EXPECT_EQ(shown(11), 1);
  EXPECT_TRUE(Figure().object().Find("Other2")->IsActive());
  EXPECT_EQ(StageButton(11).GetCenterCharacter()->DialogueTexts().size(), 8u);
  EXPECT_EQ(Figure().DialogueTexts().size(), 11u);

  // The first press spreads the friends, so both chosen for stage 10 become active. A drag of only
  // 20 units gathers them again.
  driver().Press("Player/Profile");
  driver().RunSeconds(0.3);
  EXPECT_EQ(shown(10), 2);
  driver().Drag({-340, -300}, {-340, -280});
  driver().RunSeconds(1);
  EXPECT_EQ(shown(10), 0);

  friends = {};
  muMainMenu::Instance()->RefreshFriendMapCharacter();
  EXPECT_FALSE(Figure().object().Find("Other1")->IsActive());
  // With no friends left to spread, the same button opens the user's information instead.
  driver().Press("Player/Profile");
  WaitFor(Sub::SU_UserInfo);
}

TEST_F(WorldMap, TheFigureFacesTheWayThePathGoesOnAndOnTheLastStageTheWayItCame) {
  OpenMapAt(60);
  // The sideways step from stage 59 to 60 serves both cases: it is the way on from 59 and the way
  // the figure came to 60. It must not be zero, or neither side would be right.
  const float onwards = StageButton(60).object().position.x - StageButton(59).object().position.x;
  ASSERT_NE(onwards, 0);
  for (const int stageId : {60, 59}) {
    // Turned the wrong way first, so a teleport that leaves the facing alone fails.
    Figure().object().Find("Facing")->scale.x = onwards > 0 ? -1 : 1;
    Figure().TeleportToStage_ByStageId(stageId);
    EXPECT_EQ(Figure().object().Find("Facing")->scale.x, onwards > 0 ? 1 : -1) << stageId;
  }
}

TEST_F(WorldMap, AWalkOfNoLengthEnds) {
  OpenMapAt(2);
  MapStageInfo& stage = StageButton(2);
  // Without path objects, and with the same start and end, the walk has no distance to cover.
  stage.stagePathObjectList.clear();
  int ends = 0;
  Figure().StartMove(stage, stage.object(), stage.object(), 0, nullptr, [&] { ++ends; });
  driver().RunFrames(3);
  // Counting shows both mistakes: 0 if the walk hangs, more than 1 if its end is reported again in
  // a later frame.
  EXPECT_EQ(ends, 1);
}

TEST_F(WorldMap, ARestartedFlashReportsOnlyItsSecondRunAtItsScaledTimes) {
  OpenMapAt(2);
  auto& flash = test_support::MakeFromYaml(R"(
uStageMedalChangeEffect: {stageChangeEffect_: "@Flash", effect_: "@Sparks", totalRate_: 0.5}
children: [{name: Flash, Sprite: {}}, {name: Sparks, Sprite: {}, WidgetSpriteAnimation: {}}])")
                    .Require<StageFlash>();
  std::string calls;
  flash.StartEffect({}, [&] { calls += "x"; }, [&] { calls += "y"; });
  flash.StartEffect({}, [&] { calls += "c"; }, [&] { calls += "e"; });
  // The waits add up: nothing by 0.9 seconds, the change by 1.2 and the end by 1.7. An "x" or "y"
  // would mean that the first run still reported.
  for (const auto& [seconds, expected] : {std::pair{0.9, ""}, {0.3, "c"}, {0.5, "ce"}}) {
    driver().RunSeconds(seconds);
    EXPECT_EQ(calls, expected);
  }
}

// No screen places these two; the map keeps them for its tools.
TEST_F(WorldMap, TheUnplacedMissionSlotAndMapTableAnswer) {
  OpenMapAt(2);
  auto& slot = test_support::MakeFromYaml(R"(
uStageMissionDetailSlot: {icon_: "@Icon", count_: "@Count"}
children: [{name: Icon, Sprite: {sprite: icon_lock1}}, {name: Count, Label: {}}])")
                   .Require<uStageMissionDetailSlot>();
  slot.SetMissionInfo(1, 1234);
  EXPECT_EQ(slot.count_->text, "1,234");
  EXPECT_TRUE(slot.count_->object().IsActive());
  // The slot was made with a picture, so an empty sprite shows that the call replaced it.
  EXPECT_FALSE(slot.icon_->sprite);
  slot.SetMissionInfo(1, 0);
  EXPECT_FALSE(slot.count_->object().IsActive());

  const auto& table =
      test_support::MakeFromYaml("MapTable: {tableInfo_: [{mapID_: 1}, {mapID_: 2}, {mapID_: 3}]}").Require<MapTable>();
  // Making the component is enough to register it; nothing here sets the instance.
  EXPECT_EQ(MapTable::Instance().get(), &table);
  EXPECT_EQ(table.GetMapCount(), 3);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
