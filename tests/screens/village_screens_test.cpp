/*
 * Tests the village's buildings, the popup that tells what a building needs, and the effects that
 * play when it is restored. Reach writes the player's progress straight into the user's stage
 * data, and Place or OpenPopup then builds the view from it, so Reach has to come first. Endings
 * are followed through the journal, where an end action must appear exactly once, and through the
 * input blocker, which must be off again afterwards.
 */
#include "foundation/resources/resource_manager.h"
#include "screens_fixture.h"
#include "worldmap/village/restorable_building.h"
#include "worldmap/village/restore_popup.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kCottage = 1, kBakery = 2, kObservatory = 12;

/// The village's screens over a blank map. The bakery needs three of the stages 5, 6, 8 and 9.
class VillageScreens : public ScreensFixture {
 protected:
  VillageScreens() {
    Blank(Main::MU_MainMenu);
    Screens().OpenMainUI(Main::MU_MainMenu);
    Wait();
    TakeJournal();
    stages.chapterIdList_RecievedByServer = {1};
  }

  /// Every stage before `opened` is cleared with that grade, the last of them just now.
  void Reach(int opened, int grade) {
    stages.lastOpenedStageID_ = opened;
    // Each round also overwrites the current cleared stage, so it ends up as stage opened - 1.
    // With opened at 1 the loop does nothing and no stage is cleared.
    for (int id = 1; id < opened; ++id)
      stages.curClearedStageInfo_ = stages.dicStageInfo_[id] = {.stage_idx = id, .grade = grade};
    UserInfoManager::Instance()->SetLastPlayStageID(opened - 1);
  }

  // The clone hangs under the current main screen. InitInfo fixes what it shows, so later changes
  // to the progress need an effect or a new building.
  static uRestorableMapBuilding& Place(const std::string& name) {
    Object& object =
        ResourceManager::Instance->LoadMapDecorObjectTemplate(name)->Clone(&Screens().CurMainUI_->object());
    auto& building = object.Require<uRestorableMapBuilding>();
    building.InitInfo();
    return building;
  }

  /// Its picture and its count.
  static std::string Look(const uRestorableMapBuilding& building) {
    if (building.buildingRoot_->IsActive()) return "finished";
    // The count follows a colour tag, so the character after the first "]" is taken. Without a
    // tag, find returns npos, adding 1 wraps to 0, and the first character is used.
    const std::string count = building.object().Find("Count")->Require<Label>().text;
    const std::string picture = building.object().Find("Site")->Require<Sprite>().sprite.name();
    return Format("{0} {1}", Split(picture, '/').back(), count.substr(count.find(']') + 1, 1));
  }

  // The option's end action writes to the journal and then runs onEnd as it is at that moment, so
  // a test may replace onEnd before opening the popup. The cast to a reference throws if another
  // kind of screen was opened.
  suBuildingRestoreInfoPopup& OpenPopup(int building, bool forEffect = false) {
    const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
    option->restoreTableID_ = building;
    option->openForRestoreEffect_ = forEffect;
    option->onEndDel = [this] { journal.push_back("end"), onEnd(); };
    auto& popup =
        dynamic_cast<suBuildingRestoreInfoPopup&>(*Screens().OpenSubUI(Sub::SU_BuildingRestoreInfoPopup, option));
    Wait();
    return popup;
  }

  // Expects exactly one "end", so the journal must be empty when this is called. It also checks
  // that the effect closes its own screen and gives the input back.
  void PlayEffect(uRestorableMapBuilding& building, MapBuildingRestoreEffectType type) {
    const auto option = std::make_shared<BuildingRestoreEffectUIOpenOption>();
    option->building_ = &building;
    option->effectType_ = type;
    option->onEffectEnd_ = Note("end");
    Screens().OpenSubUI(Sub::SU_BuildingRestoreEffect, option);
    RunSeconds(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("end"));
    EXPECT_FALSE(Screens().CurSubUI_ || Screens().IsInputBlockerEnabled());
  }

  // A reference to the live user data: what a test writes here is what the screens read.
  UserStageInfo& stages = CurrentUser().stageInfo_;
  std::function<void()> onEnd = [] {};
};

TEST_F(VillageScreens, ABuildingShowsItsProgressAndWhatItLacks) {
  // With 7 opened, stages 5 and 6 are cleared and the count is 2. With 9 opened, stage 8 is the
  // third of the bakery's stages, and with good grades the building is finished.
  const std::tuple<int, int, const char*> cases[] = {
      {1, 3, "build_base_1 0"}, {6, 1, "build_base_3 1"},  {7, 3, "build_base_5 2"},
      {9, 3, "finished"},       {10, 1, "build_base_5 0"},  // More materials than it needs, and no medal.
  };
  for (const auto& [opened, grade, look] : cases) {
    Reach(opened, grade);
    EXPECT_EQ(Look(Place("Build_01-b")), look) << opened;
  }
}

TEST_F(VillageScreens, AGainThatIsStillToBeShownIsAddedByItsEffect) {
  Reach(9, 3);
  // Stages 5, 6 and 8 would finish the bakery at once, as in the test above. With this flag the
  // gain is held back: the first effect leaves a building site, and only the Building effect
  // completes it.
  CurrentUser().villageRestoreInfo_.isShouldShowMapRestoreEFfect_ = true;
  uRestorableMapBuilding& bakery = Place("Build_01-b");
  PlayEffect(bakery, MapBuildingRestoreEffectType::InsertResourceNGoldMedal);
  EXPECT_EQ(Look(bakery), "build_base_5 2");
  PlayEffect(bakery, MapBuildingRestoreEffectType::Building);
  EXPECT_TRUE(bakery.isBuildingComplete && bakery.object().Find("RewardMark")->IsActive());

  // Before and after are now the same, so the effect has nothing to add. It must still end and
  // report that once.
  stages.curClearedStageInfo_BeforeUpdate_ = stages.curClearedStageInfo_;
  PlayEffect(bakery, MapBuildingRestoreEffectType::InsertResourceNGoldMedal);
}

// The stage's name is printed within its row, clear of the rim, not across it.
TEST_F(VillageScreens, AStageRowKeepsItsLabelWithinItsRim) {
  constexpr float kRim = 10;
  Reach(6, 1);
  const Object& row = *OpenPopup(kBakery).object().Find("BuildingRestoreStateElement_5");
  const Label& label = row.Find("Stage")->Require<Label>();
  // The label's position is its middle, so half the printed height is added to reach the upper
  // edge.
  const float top = label.object().WorldPosition().y + label.PrintedSize().y / 2;
  EXPECT_LT(top, row.Require<Sprite>().WorldBounds().max.y - kRim) << label.text;
}

TEST_F(VillageScreens, ThePopupsEndActionRunsOnceWhicheverWayItEnds) {
  Reach(4, 3);
  suBuildingRestoreInfoPopup& popup = OpenPopup(kCottage);
  popup.OnClickLeftButton();  // To the last building, the Kite Shop, which stage 40 helps restore.
  ASSERT_TRUE(popup.object().Find("BuildingRestoreStateElement_40"));
  // Stages are open only up to 4, so the row for stage 40 is barred.
  EXPECT_TRUE(popup.object().Find("BuildingRestoreStateElement_40/Blocker")->IsActive());
  popup.OnClickRightButton();
  popup.OnClickClose();
  // Closing twice must not run the end action twice.
  popup.OnClickClose();
  Wait();
  EXPECT_THAT(TakeJournal(), ElementsAre("end"));

  // Confirm takes effect at once: the journal and the current screen are checked without waiting.
  OpenPopup(kBakery).OnClickConfirmButton();
  EXPECT_THAT(TakeJournal(), ElementsAre("end"));
  EXPECT_FALSE(Screens().CurSubUI_);
}

TEST_F(VillageScreens, AChainThatTheClosingPopupStartsKeepsItsHoldAndDoesNotBringThePopupBack) {
  InputHold walk;
  // The end action takes a hold of its own while the popup is closing. The popup giving up its
  // hold must not lift this one as well.
  onEnd = [&] { walk = Screens().HoldInput("walk"); };
  OpenPopup(kObservatory).OnClickClose();
  Wait();
  EXPECT_TRUE(Screens().IsInputBlockerEnabled());
  walk.Release();

  Blank(Sub::SU_Mail);
  // Here the end action opens another screen. One Back from there must lead to the bare map and
  // not to the popup that opened it.
  onEnd = [] { Screens().OpenSubUI(Sub::SU_Mail); };
  OpenPopup(kCottage).OnClickClose();
  Wait();
  Back();
  EXPECT_FALSE(Screens().CurSubUI_ || Screens().IsInputBlockerEnabled());
}

TEST_F(VillageScreens, TheDevelopersReplayAndTheCompletionEffectEndByThemselves) {
  Reach(4, 3);
  suBuildingRestoreInfoPopup& popup = OpenPopup(kCottage);
  popup.testRestoreEffect_ = true;
  RunSeconds(3);
  EXPECT_TRUE(popup.object().Find("Confetti")->IsActive());
  EXPECT_FALSE(Screens().IsInputBlockerEnabled());
  Back();
  // Throws away the end entry of the popup just left, so the journal is empty for the completion
  // effect.
  TakeJournal();

  const auto option = std::make_shared<BuildingRestoreCompleteEffectUIOpenOption>();
  option->restoreTableId_ = kCottage;
  option->onEffectEnd_ = Note("shown");
  Screens().OpenSubUI(Sub::SU_BuildingRestoreCompleteEffect, option);
  // The effect is still running after 2.5 seconds and has to finish by itself during the wait that
  // follows.
  RunSeconds(2.5);
  EXPECT_THAT(journal, IsEmpty());
  Wait();
  EXPECT_THAT(journal, ElementsAre("shown"));
  EXPECT_FALSE(Screens().CurSubUI_);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
