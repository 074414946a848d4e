/*
 * Tests small screen parts one by one: tweens, fades, tabs, icons, flip books, cameras and the
 * animated figures. Most are built from a few lines of inline template, in which "@" refers to the
 * object itself and "@Name" to a child. The tests then run the game for set times and compare
 * positions, colours or sprites, with the journal recording which end actions ran and in what
 * order. Many checks fall on either side of a moment, so the durations in a template and the times
 * run belong together.
 */
#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "screens/figures/draw_figures.h"
#include "screens/figures/loading_card.h"
#include "screens/figures/story.h"
#include "screens/figures/tutorial_pages.h"
#include "screens/framework/covers.h"
#include "screens/widgets/buttons.h"
#include "screens/widgets/flip_books.h"
#include "screens/widgets/icons.h"
#include "screens/widgets/showing.h"
#include "screens/widgets/tabs.h"
#include "screens/widgets/tween_starter.h"
#include "screens_fixture.h"
#include "support/inline_template.h"

namespace Tumbleroo::OutGame {
namespace {

using test_support::MakeFromYaml;
using Widgets = ScreensFixture;
using Figures = ScreensFixture;

TEST_F(Widgets, ATweenStarterPlaysWhenShownAndFollowsOnlyItsLastPlay) {
  Object& object = MakeFromYaml(R"(
    TweenPosition: {from: [100, 0], to: [0, 0], duration: 0.2}
    uTweenStarter: {tweenerSettingList: [{id_: In, tweener_: "@"}]})");
  auto& starter = object.Require<uTweenStarter>();
  // Reports the id of a tween that has played forward to its end, including the one that starts
  // when the object is shown.
  starter.AddPlayForwardEndCallback(nullptr, [&](const std::string& id) { journal.push_back(id); });
  EXPECT_EQ(object.position.x, 100);
  Wait();
  EXPECT_EQ(object.position.x, 0);

  // An unknown id plays nothing and its action is never run. The forward play after it is replaced
  // by the reverse one in the same frame, so its action is dropped too, and "out" is all that is
  // added.
  starter.PlayForward("Unknown", Note("unknown"));
  starter.PlayForward("In", Note("replaced"));
  starter.PlayReverse(0, Note("out"));
  Wait();
  EXPECT_EQ(object.position.x, 100);
  EXPECT_THAT(journal, ElementsAre("In", "out"));
}

TEST_F(Widgets, ABlindSkipsAFadeToWhereItIsAndOnlySetAlphaStopsAFade) {
  auto& blind = MakeFromYaml(R"(
    Sprite: {}
    uFadeInOutTexture: {blindObj_: "@"})")
                    .Require<uFadeInOutTexture>();
  // A reference, so each check reads the colour as it is at that moment.
  const float& alpha = blind.blindObj_->color.a;
  blind.SetActive(true);
  // The blind is already opaque, so there is nothing to fade and the action runs within the call.
  blind.StartApear(Note("at once"), 0.1f);
  EXPECT_THAT(TakeJournal(), ElementsAre("at once"));
  blind.StartApear(nullptr, 0.1f);
  EXPECT_EQ(alpha, 0) << "without an action it fades again from transparent";

  // Game time stands still; the blind keeps real time.
  Time::SetScale(0);
  RunSeconds(0.2);
  EXPECT_EQ(alpha, 1);
  blind.StartDisapear(Note("out"), 0.2f);
  RunSeconds(0.1);
  EXPECT_GT(alpha, 0);
  EXPECT_THAT(journal, IsEmpty());
  // Stops the fade halfway. The 0.3 seconds that follow are more than the fade had left, so
  // neither the alpha nor the "out" action may still come through.
  blind.SetAlpha(1);
  RunSeconds(0.3);
  EXPECT_EQ(alpha, 1);
  EXPECT_THAT(journal, IsEmpty());

  blind.StartDisapear(Note("out"), 0.1f);
  RunSeconds(0.2);
  EXPECT_EQ(alpha, 0);
  // Fading out leaves the object active, only transparent.
  EXPECT_TRUE(blind.blindObj_->object().IsActive());
  EXPECT_THAT(journal, ElementsAre("out"));
}

TEST_F(Widgets, ATabOpensItsScreenAndGoesOffWithIt) {
  Blank(Sub::SU_Mail);
  Blank(Sub::SU_Option);
  Object& strip = MakeFromYaml(R"(
    uTabSelector: {tabList_: ["@Plain", "@Mail"]}
    children:
      - {name: Plain, uTab_SpriteChange: {sprite_: "@", tabOnSprite_: tab_on, tabOffSprite_: tab_off}, Sprite: {}}
      - {name: Mail, uOpenSubUITab_Swap: {uiTypeNameToOpen_: SU_Mail, tabOnObject_: "@Lit"}, children: [{name: Lit}]})");
  auto& tabs = strip.Require<uTabSelector>();
  tabs.SelectTab(1);
  EXPECT_EQ(Screens().SubKind(), Sub::SU_Mail);
  EXPECT_TRUE(strip.Find("Lit")->IsActive());
  // Opened past the tabs. The mail tab must notice that its screen is gone and put its light out.
  Screens().OpenSubUI(Sub::SU_Option);
  EXPECT_FALSE(strip.Find("Lit")->IsActive());
  // A plain tab only changes its sprite, so the screen opened before stays.
  tabs.SelectTab(0);
  EXPECT_EQ(Screens().SubKind(), Sub::SU_Option);
  EXPECT_EQ(strip.GetInChildren<Sprite>()->sprite.name(), "tab_on");
}

// No template carries these two yet.
TEST_F(Widgets, AFriendTabOpensOnItsFirstTabAndAClickPlaysItsSound) {
  Blank(Sub::SU_UserInfo);
  Object& strip = MakeFromYaml(R"(
    children:
      - {name: Friends, uOpenFriendUITab_Swap: {uiTypeNameToOpen_: SU_UserInfo, tabOnObject_: "@Lit"}, children: [{name: Lit}]}
      - {name: Ding, Button: {}, uPlayFxSound: {fxName_: button}})");
  // Switching the tab on opens the screen, with the starting tabs passed in its option.
  strip.Find("Friends")->Require<uOpenFriendUITab_Swap>().SetTabOn(true);
  const auto option = OptionAs<FriendUIOpenOption>(Screens().CurSubUI_->OpenOption());
  ASSERT_TRUE(option);
  EXPECT_EQ(option->startTabType_, FriendTabIndex::FriendInvite);
  EXPECT_EQ(option->secondTabType_, FriendTabIndex::HeartSend);

  // Clears earlier sounds so that only the click is left to count.
  Audio::Current().ClearHistory();
  strip.Find("Ding")->Require<Button>().onClick();
  EXPECT_THAT(Audio::Current().History(), ElementsAre("button"));
}

TEST_F(Widgets, ARecycledMailIconShowsOnlyItsOwnMail) {
  auto& icon = MakeFromYaml(R"(
    uIcon: {sprite_: "@Icon", texture_: "@Portrait"}
    children: [{name: Icon, Sprite: {}}, {name: Portrait, Sprite: {}}])")
                   .Require<uIcon>();
  mail_box_info mail;
  mail.goods_type = static_cast<int>(eGoodsType::Ruby);
  // The same icon and the same goods are used in both rounds, so the message number alone changes
  // the sprite.
  for (const auto& [message, sprite] : {std::pair{800, "img_gm"}, {804, "icon_100_ruby"}}) {
    mail.msg_idx = message;
    icon.SetInfo(MailInfo(mail));
    EXPECT_EQ(icon.sprite_->sprite.name(), sprite);
  }
  // A mail of this tab shows a portrait. The sprite left from the round before must be hidden, or
  // the recycled icon would show both.
  mail.tab = 1;
  icon.SetInfo(MailInfo(mail));
  EXPECT_TRUE(icon.texture_->object().IsActive() && icon.texture_->sprite);
  EXPECT_FALSE(icon.sprite_->object().IsActive());
}

TEST_F(Widgets, FlipBooksRestOnTheirFirstPictureBetweenCycles) {
  for (const char* book : {R"(uSpriteAnimationDelay: {mPrefix: fx_confetti_, mFPS: 10, mLoop: false, playInterval: 1})",
                           R"(uWidgetTextureAnimation: {mTexture: "@", mFPS: 10, playInterval: 1, IsAutoPlay: true,
                                mTextureList: [fx_confetti_1, fx_confetti_2, fx_confetti_3]})"}) {
    const auto& sprite = MakeFromYaml(std::string("Sprite: {}\n") + book).Require<Sprite>();
    std::string shown;
    // At 10 pictures a second the samples fall at 0.15, 0.25, 0.35, 1.15 and 1.5 seconds. The
    // first two catch pictures 2 and 3, the next two the rest on picture 1, and the last picture 2
    // of the second cycle.
    for (const double seconds : {0.15, 0.1, 0.1, 0.8, 0.35}) {
      RunSeconds(seconds);
      shown += sprite.sprite.name().back();
    }
    EXPECT_EQ(shown, "23112") << book;
  }
}

TEST_F(Widgets, ASwitchHidesItsObjectAfterTheClip) {
  auto& control = MakeFromYaml(R"(
    AnimatorUIControl: {}
    Animator: {clips: {UI-Dialog-Disable-Pop: {length: 0.3}}})")
                      .Require<AnimatorUIControl>();
  control.EndCallBack = Note("hidden");
  control.ChangeShowState(false);
  // The clip lasts 0.3 seconds, so the object must still be there at 0.2 and be hidden only after
  // the end.
  RunSeconds(0.2);
  EXPECT_TRUE(control.object().IsActive());
  Wait();
  EXPECT_FALSE(control.object().IsActive());
  EXPECT_THAT(journal, ElementsAre("hidden"));
}

TEST_F(Widgets, CamerasAndPicturesFitTheScreen) {
  const Object& rig = MakeFromYaml(R"(
    uResolutionScaler: {root: "@"}
    Sprite: {size: [600, 1280]}
    children:
      - {name: Main Camera, Camera: {orthographicSize: 640}}
      - {name: UI Camera, Camera: {}, Sprite: {}, uScreenSizeTexture: {}})");
  Screen::SetWindowPixels({1920, 1080});
  RunFrames();
  EXPECT_FLOAT_EQ(rig.Find("UI Camera")->Require<Camera>().orthographicSize, 768);
  // The height stays 1280 and the width follows the window: 1280 * 1920 / 1080 is 2275.6, cut to
  // 2275.
  EXPECT_EQ(rig.Find("UI Camera")->Require<Sprite>().size, Vec2(2275, 1280));
}

TEST_F(Figures, TheCarDrivesUpAndOpensItsDoorAndThePigRunsOff) {
  auto& car = MakeFromYaml(R"(
    UIGachaCarObject: {animator: "@"}
    Animator: {clips: {Idle: {length: 1}, Open: {events: {0.1: OpenDoor}}}})")
                  .Require<UIGachaCarObject>();
  auto& pig = MakeFromYaml(R"(
    UIGachaWildPigObject: {animator: "@"}
    Animator: {clips: {Idle: {length: 1}, Action: {length: 0.3}, Move: {length: 1}}})")
                  .Require<UIGachaWildPigObject>();
  // The action hangs on the OpenDoor event in the Open clip, not on the arrival: the car is in
  // place after 1.45 seconds while the journal is still empty.
  car.GachaStart(Note("door"));
  pig.ActionStart();
  RunSeconds(0.5);
  // Halfway, the car and the pig lean in opposite directions.
  EXPECT_LT(car.object().rotation, 0);
  EXPECT_GT(pig.object().rotation, 0);
  RunSeconds(0.95);
  EXPECT_EQ(car.object().position, Vec2(0, 50));
  EXPECT_EQ(pig.object().position, Vec2(-600, -210));
  EXPECT_THAT(journal, IsEmpty());
  Wait();
  EXPECT_THAT(journal, ElementsAre("door"));
}

TEST_F(Figures, TheStoryEndsOnceAfterItsLastPageOrWhenSkipped) {
  auto& story = MakeFromYaml(R"(
    UIIntroAnimation: {introScenes: ["@A", "@B", "@C"], audioClips: [intro-1, intro-2, intro-3], audioSource: "@",
                       nextButton: "@Next", skipButton: "@Skip", frontRectAnimatedAlpha: "@Cover"}
    AudioSource: {}
    children:
      - {name: Cover, Sprite: {sprite: white}}
      - {name: Next}
      - {name: Skip}
      - {name: A, UIIntroScene: &cut {scenes: ["@Cut"]}, children: [{name: Cut, Animator: &clip {start: Show, clips: {Show: {length: 0.5}}}}]}
      - {name: B, UIIntroScene: *cut, children: [{name: Cut, Animator: *clip}]}
      - {name: C, UIIntroScene: *cut, children: [{name: Cut, Animator: *clip}]})")
                    .Require<UIIntroAnimation>();
  Object& next = *story.object().Find("Next");
  Object& skip = *story.object().Find("Skip");
  const auto cover = [&] { return story.object().Find("Cover")->Require<Sprite>().color.a; };
  story.Init();
  story.IntroStart(Note("told"));
  RunSeconds(0.1);
  // The skip button stays hidden while the first page is still playing.
  EXPECT_FALSE(skip.IsActiveSelf());
  for (const char* page : {"A", "B", "C"}) {
    // Each page's clip takes 0.5 seconds, so after 0.6 the page has finished and both buttons are
    // offered.
    RunSeconds(0.6);
    EXPECT_TRUE(story.object().Find(page)->IsActiveSelf() && skip.IsActiveSelf() && next.IsActiveSelf()) << page;
    story.OnNextButtonDown();
    RunSeconds(0.1);
    EXPECT_GT(cover(), 0) << page;
    // Holds for the last page too: the end action waits until the cover has gone, and does not run
    // on the press itself.
    EXPECT_THAT(journal, IsEmpty()) << page;
    RunSeconds(0.35);
  }
  EXPECT_THAT(journal, ElementsAre("told"));
  EXPECT_FALSE(story.playIntro);
  EXPECT_EQ(cover(), 0);

  // The same story is told again with a new action, which must replace the old one.
  story.IntroStart(Note("skipped"));
  RunSeconds(0.7);
  story.OnNextButtonDown();
  RunSeconds(0.1);
  // Skip comes while the cover from the Next press is still moving. The two must not both end the
  // story, and 3 seconds leave time for a stray page or second ending to appear.
  story.OnSkipButtonDown();
  RunSeconds(3);
  EXPECT_THAT(journal, ElementsAre("told", "skipped"));
  EXPECT_EQ(cover(), 0);
  for (const char* hidden : {"A", "B", "C", "Next", "Skip"}) EXPECT_FALSE(story.object().Find(hidden)->IsActiveSelf());
}

TEST_F(Figures, EachTutorialPageMustBeLookedAt) {
  auto& pages =
      MakeFromYaml(R"(UITutorialImage: {tutorialId: 1000203, sprite: "@", maxPage: 2})").Require<UITutorialImage>();
  EXPECT_EQ(pages.type, UITutorialBase::Type::IMAGE);
  // The text number is the tail of the tutorial's id: 1000203 gives 203.
  EXPECT_EQ(pages.textId, 203);
  // A page counts as seen after about two seconds. Turning to the second page starts the wait
  // again, while NextPage on the last page changes nothing and the tutorial stays finished.
  for (const bool turns : {true, false}) {
    RunSeconds(2.1);
    EXPECT_TRUE(pages.endTutorial);
    pages.NextPage();
    EXPECT_EQ(pages.endTutorial, !turns);
  }
  EXPECT_EQ(pages.sprite->position.x, -460);
}

TEST_F(Figures, TheLoadingCardShowsARareCharacterOrNobody) {
  Object& card = Templates::Instantiate("Common/Loading/CharacterCard");
  card.Require<UILoadingBase>().Init();
  const auto stars = std::ranges::count_if(card.Find("Stars")->children(), &Object::IsActive);
  EXPECT_GE(stars, 3);
  // The row is centred, so the first star moves 35 to the left for each further star: three stars
  // put it at -70, five at -140.
  EXPECT_EQ(card.Find("Star1")->position.x, -35 * (stars - 1));
  EXPECT_EQ(card.GetInChildren<Skeleton>()->timeScale, 0);

  // The open database is dropped and loaded afresh, then each character is set to grade 2. That
  // leaves none rare enough, and a new card must show neither figure nor stars.
  DataManager::ClearDB();
  DataManager::OpenDB(*AssetBundleManager::LoadTextAsset(AssetBundleType::DB, "SqliteData"))
      ->connection()
      .Run("UPDATE mst_character SET grade = 2");
  Object& empty = Templates::Instantiate("Common/Loading/CharacterCard");
  empty.Require<UILoadingBase>().Init();
  EXPECT_FALSE(empty.GetInChildren<Skeleton>());
  EXPECT_FALSE(empty.Find("Star1")->IsActive());
}

}  // namespace
}  // namespace Tumbleroo::OutGame
