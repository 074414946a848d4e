/*
 * Tests the screen before a stage: choosing items, paying a heart, buying items and the ranking of
 * friends. The tests reach it by selecting a stage, as a replay, or with a start function that
 * merely counts. Expected results are read from three sides: the screen's parts, the client's user
 * data and the number of requests that the server has seen. The request counts matter where the
 * client must decide on its own, without asking the server.
 */
#include "engine/scene/scenes.h"
#include "features/player_test.h"
#include "features/stage_ready/pop_ready_item_buy.h"
#include "features/stage_ready/ranking_list.h"
#include "features/stage_ready/su_stage_ready.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "startup/platform_manager.h"
#include "startup/stage_manager.h"

namespace Tumbleroo::OutGame {
namespace {

// Items of Slot1, Slot2 and Slot3, in this order.
constexpr int kMoves = 110010, kRainbow = 110020, kMystery = 110030;

class StageReadyTest : public PlayerTest {
 protected:
  void Open(int stage) {
    StageManager::Instance()->OnSelectStage(stage);
    Settle();
  }
  // Looks in the sub screen even while a popup lies over it, which the purchase test relies on.
  // The name must exist, since the result is not checked for null.
  static Object& Part(std::string_view name) { return *Screens().CurSubUI_->object().Find(name); }

  /// Opens the screen as the clear dialog does, with a start that only counts.
  void OpenForReplay() {
    // The callback replaces the real start, so pressing Start raises `starts` and the scene stays
    // as it is. It holds `this`, so the screen must not call it after the fixture is gone.
    Screens().OpenSubUI(Sub::SU_StageReady, std::make_shared<uiStageReadyControlOption>(false, [this] { ++starts; }));
    Settle();
  }

  /// The names of the ranking's rows, and the number or medal of each.
  static std::vector<std::string> Ranking() {
    // Gives rows such as "medal 20,000" or "4 17,000". Inactive rows are skipped, and a row whose
    // Rank label is switched off counts as one with a medal.
    std::vector<std::string> rows;
    for (const uRankingElement* row : Part("Rows").GetAllInChildren<uRankingElement>()) {
      if (!row->object().IsActive()) continue;
      const Label& rank = row->object().Find("Rank")->Require<Label>();
      rows.push_back((rank.object().IsActive() ? rank.text : "medal") + " " +
                     row->object().Find("Score")->Require<Label>().text);
    }
    return rows;
  }

  int starts = 0;
};

// Opens stages up to 60, the highest that the boss test visits, and gives one of each item so that
// no slot is empty.
void GiveOneOfEach(Player& player) {
  player.OpenUpTo(60);
  for (int item : {kMoves, kRainbow, kMystery}) player.SetCount(eGoodsType::Item, item, 1);
}

TEST_F(StageReadyTest, StartsWithTheChosenItemsInTheOrderOfChoice) {
  LogIn(GiveOneOfEach);
  Open(2);
  EXPECT_THAT(Texts(), AllOf(Contains("STAGE 2"), Contains(Text("ready_resource"))));
  // The second press on Slot2 takes its item back: 3, 2, 1, 2 leaves the mystery item and then the
  // moves. The description shown is still that of the slot pressed last.
  for (const char* slot : {"Slot3", "Slot2", "Slot1", "Slot2"}) Press(slot);
  EXPECT_THAT(Texts(), Contains(Text("desc_item_110020")));
  const int hearts = Count(eGoodsType::Heart);

  // Pressed through the driver, without settling, so that the run can stop while the loading scene
  // is the active one.
  driver().Press("Start");
  driver().RunUntil("the loading scene", [] { return Scenes::ActiveName() == "Loading"; });
  EXPECT_THAT(CurrentUser().itemInfo.GetReadySelectItemList(),
              ElementsAre(Field(&item_info::item_midx, kMystery), Field(&item_info::item_midx, kMoves)));
  EXPECT_EQ(Count(eGoodsType::Heart), hearts - 1);
  EXPECT_EQ(server().RequestCount("cs_game_start"), 1);
  EXPECT_EQ(Screens().SubKind(), Sub::None);
}

TEST_F(StageReadyTest, ForgetsTheChoiceOnReopeningAndRefusesForbiddenItems) {
  LogIn(GiveOneOfEach);
  Open(1);
  EXPECT_THAT(Texts(), Not(Contains(Text("ready_resource"))));
  Press("Slot1");
  EXPECT_TRUE(Part("Slot1/Chosen").IsActive());
  Back();
  EXPECT_EQ(Screens().SubKind(), Sub::None);

  // Without a WHERE this changes the rule for all stages. It is done while the screen is closed,
  // and the stage is then opened anew.
  DataManager::OpenDb()->connection().Run("UPDATE mst_stage SET Lion_Item = 1");
  Open(1);
  EXPECT_FALSE(Part("Slot1/Chosen").IsActive());
  Press("Slot2");
  EXPECT_FALSE(Part("Slot2/Chosen").IsActive());
  EXPECT_THAT(Texts(), Contains(Text("start_item_explain")));
}

TEST_F(StageReadyTest, SomeBossesOfTheCampaignRefuseTheRainbowOrTheMystery) {
  LogIn(GiveOneOfEach);
  struct Case {
    int stage;
    bool rainbow, mystery;
  };
  // Two slots are pressed at each stage, and a refused item stays unchosen: 29 takes both, 30
  // refuses the mystery, 45 the rainbow and 60 both.
  for (const auto& [stage, rainbow, mystery] :
       {Case{29, true, true}, Case{30, true, false}, Case{45, false, true}, Case{60, false, false}}) {
    SCOPED_TRACE(stage);
    Open(stage);
    Press("Slot2");
    Press("Slot3");
    EXPECT_EQ(Part("Slot2/Chosen").IsActive(), rainbow);
    EXPECT_EQ(Part("Slot3/Chosen").IsActive(), mystery);
    while (Screens().SubKind() != Sub::None) Back();
  }
}

TEST_F(StageReadyTest, NeedsAHeartUnlessHeartsAreUnlimited) {
  // No hearts at all, so the first Start must end in a popup and send no request.
  LogIn([](Player& player) { player.SetCount(eGoodsType::Heart, 0, 0); });
  OpenForReplay();
  Press("Start");
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_TwoBtn);
  EXPECT_EQ(server().RequestCount("cs_game_start"), 0);
  Press("Cancel");

  // The player still has no heart; the notice alone makes the same button start.
  server().SetNotices({AddNotice(NoticeInfo::HotTimeEventNoticeType, 2)});
  Press("Start");
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(Scenes::ActiveName(), "OutgameUI");
}

TEST_F(StageReadyTest, IsGoneWhenAReplayBegins) {
  LogIn();
  StageManager::Instance()->OpenStageReadyFromCurrent();
  Press("Dialog/Character");
  EXPECT_EQ(Screens().SubKind(), Sub::SU_StageReady) << "a replay's character cannot be tapped";
  // Again without settling: the run goes on until the stage's own scene is active, and the screen
  // must be gone by then.
  driver().Press("Start");
  driver().RunUntil("the stage", [] { return Scenes::ActiveName() == "Game"; });
  EXPECT_EQ(Screens().SubKind(), Sub::None);
  EXPECT_EQ(CurrentUser().stageInfo_.stageSucceedCount, 1);
}

TEST_F(StageReadyTest, BuyingAnItemShowsItsCountWithoutChoosingIt) {
  LogIn([](Player& player) {
    player.SetCount(eGoodsType::Item, kMoves, 0);
    // Twelve rubies pay for one purchase and not for two: the first leaves 2, so it cost 10.
    player.SetCount(eGoodsType::Ruby, 0, 12);
  });
  Open(1);
  Press("Slot1");
  Press("Right/Buy");
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_ItemGet);
  EXPECT_EQ(Count(eGoodsType::Ruby), 2);
  Back();

  Press("Left/Buy");
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_TwoBtn) << "too few rubies";
  // Still one request, that of the first purchase: the second is refused before the server is
  // asked.
  EXPECT_EQ(server().RequestCount("cs_item_buy"), 1);
  // The count went from 0 to 3 with one purchase, and buying did not choose the item. The popup is
  // still open over this slot.
  EXPECT_EQ(Part("Slot1/Count").Require<Label>().text, "3");
  EXPECT_FALSE(Part("Slot1/Chosen").IsActive());
}

TEST_F(StageReadyTest, ThePurchasePopupClosesWhenItHasNothingToSell) {
  LogIn();
  // Two ways of having nothing to sell: no option at all, and an item for which the popup finds no
  // offer. It must close by itself in both cases.
  for (const UIOption& option : {UIOption(), UIOption(std::make_shared<PopItemBuyData>(130010))}) {
    Screens().OpenPopUpUI(Popup::POP_BuyItem, option);
    Settle();
    EXPECT_EQ(Screens().PopupKind(), Popup::None);
  }
}

TEST_F(StageReadyTest, AGuestIsRankedAloneWithoutAskingTheServer) {
  LogIn();
  Open(1);
  EXPECT_THAT(Texts(), Contains(Text("rank_me")));
  EXPECT_TRUE(driver().FindPressable("LinkFacebook"));
  EXPECT_EQ(server().RequestCount("cs_stage_friend_score"), 0);
}

TEST_F(StageReadyTest, FriendsScoresAreFetchedOnceAndAnUnplayedStageRanksOnlyThem) {
  LogIn(nullptr, "lumio");
  Open(1);
  // The player has no score here, so a row ending in " 0" would be the player's own. The list must
  // not be empty either, or the check would pass without friends.
  EXPECT_THAT(Ranking(), AllOf(Not(testing::IsEmpty()), Not(Contains(testing::EndsWith(" 0")))));
  Press("Dialog/Close");
  Open(1);
  // The second opening must use the scores already fetched.
  EXPECT_EQ(server().RequestCount("cs_stage_friend_score"), 1);
}

TEST_F(StageReadyTest, APlayerBelowTheTopTenIsListedAfterThem) {
  LogIn(nullptr, "lumio");
  UserInfo& user = CurrentUser();
  user.settingInfo_.recievedInfo_.random_friend = 1;
  user.stageInfo_.UpdateStageResult({{.stage_idx = 1, .score = 9500, .grade = 1}});
  cs_stage_friend_score_c scores;
  scores.stage_idx = 1;
  // Not in the friend list, yet with the highest score: if strangers were not left out, this one
  // would head the ranking.
  scores.friend_ranking_info.push_back({.f_uidx = 4999, .f_fb_id = "no friend", .score = 99999});
  for (int i = 1; i <= 20; ++i) {
    // Copies an existing friend so that the other fields stay filled; the new id ties the person
    // to the score below.
    friend_list person = *user.GameFriendInfo.GetFriends().front();
    person.f_uidx = 5000 + i;
    user.GameFriendInfo.AddFriendInfo(person);
    scores.friend_ranking_info.push_back({.f_uidx = person.f_uidx, .f_fb_id = "friend", .score = i * 1000});
  }
  user.stageFriendScoreInfo_.InitInfo(scores);

  Open(1);
  // Eleven friends, from 20,000 down to 10,000, are ahead of 9,500, so the player is 12th. The
  // list shows the first ten and then the player, which leaves out the 11th with 10,000.
  EXPECT_THAT(Ranking(), ElementsAre("medal 20,000", "medal 19,000", "medal 18,000", "4 17,000", "5 16,000", "6 15,000",
                                     "7 14,000", "8 13,000", "9 12,000", "10 11,000", "12 9,500"));
  // The additional row must begin to the left of the frame's right edge.
  EXPECT_LT(Part("Row11").WorldPosition().x, Part("FriendRanking").Require<Sprite>().WorldBounds().max.x);

  // Without random friends only the platform's count, and these have lost that standing.
  user.settingInfo_.recievedInfo_.random_friend = 0;
  // With the flag off and no platform ids left, none of the friends count. The player is then
  // alone and first, hence the medal.
  LumioPlatform::PlatformManager::Instance().cachedFriendIDPID.clear();
  Part("FriendRanking").Require<uRankingList>().Refresh();
  EXPECT_THAT(Ranking(), ElementsAre("medal 9,500"));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
