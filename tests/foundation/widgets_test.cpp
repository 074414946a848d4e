/*
 * Builds small widgets from inline templates, lets frames or seconds pass, and checks what is then
 * on screen. The widgets act on other components of the scene, such as sprites, labels, a grid or
 * a camera, so the checks read those and not the widgets' own state. Changes that a widget makes
 * in its update need at least one frame before they can be seen.
 */
#include "engine/base/log.h"
#include "engine/scene/screen.h"
#include "foundation/widgets/render_order.h"
#include "foundation/widgets/small_widgets.h"
#include "foundation/widgets/sprite_switch.h"
#include "support/engine_test.h"
#include "support/inline_template.h"

namespace Tumbleroo {
namespace {

using test_support::MakeFromYaml;
using testing::ElementsAre;
using Widgets = test_support::EngineTest;

TEST_F(Widgets, ASpriteSwitchShowsItsPicturesAndFailsLoudlyWithoutOne) {
  Object& hay = MakeFromYaml("{Sprite: {}, MultipleSprite: {spriteList: {1: block_bear, 2: block_cat}}}");
  auto& pictures = hay.Require<Corvane::MultipleSprite>();
  // The number is a key of the list and not a position: the keys here are 1 and 2.
  pictures.SetSprite(2);
  EXPECT_EQ(hay.Require<Sprite>().sprite, Image::Find("block_cat"));
  const Log::Capture log;
  // An unknown key is both logged and thrown.
  EXPECT_THROW(pictures.SetSprite(3), std::out_of_range);
  EXPECT_THAT(log.text(), testing::HasSubstr("Exception : 3 "));
}

TEST_F(Widgets, AFlipBookEndsOnceOrAtEveryLapAndCanIgnoreTheTimeScale) {
  Time::SetScale(0);
  // Picture 0 is already showing when the handlers are attached, so the first change noted is to
  // 1. Without looping, the end follows picture 2 and the object is switched off. With looping,
  // each lap reports its end just before going back to 0.
  for (const auto& [loop, expected] : {std::pair("false", "12."), std::pair("true", "12.012.0")}) {
    Object& dust = MakeFromYaml(std::string(R"({Sprite: {}, WidgetSpriteAnimation: {autoPlay: true, autoDisable: true,
      ignoreTimeScale: true, frameRate: 10, spriteList: {0: white, 1: white, 2: white}, loop: )") +
                                loop + "}}");
    std::string seen;
    auto& animation = dust.Require<WidgetSpriteAnimation>();
    animation.onChangeFrame.Add(&dust, [&seen](int frame) { seen += std::to_string(frame); });
    animation.onEnd.Add(&dust, [&seen] { seen += '.'; });
    RunFrames(39);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dust.IsActive(), animation.loop);
    dust.DestroyNow();
  }
}

TEST_F(Widgets, ATextureAnimationStopsOnItsLastPicture) {
  Object& object = MakeFromYaml(
      R"({Sprite: {}, uTextureAnimation: {texture_: "@", textureList_: [block_bear, block_cat], playOnStart_: true}})");
  // Playing on start shows the first picture at once, before any time has passed.
  EXPECT_EQ(object.Require<Sprite>().sprite, Image::Find("block_bear"));
  RunSeconds(1);
  EXPECT_EQ(object.Require<Sprite>().sprite, Image::Find("block_cat"));
  EXPECT_FALSE(object.Require<uTextureAnimation>().isStart_);
}

TEST_F(Widgets, TextCopiesLieWhereTheirWeightSaysAndFollowTheText) {
  // The outline puts a copy at each of the four corners around the text. A shadow with weight and
  // density fills the steps from 0,0 to 1,1, and without them it is a single copy.
  const std::pair<std::string, std::string> cases[] = {
      {"OutlineTextMesh: {weight: 1}", "-1,-1 1,-1 -1,1 1,1 "},
      {"ShadowTextMesh: {weight: [1, 1], _density: 1}", "0,0 1,0 0,1 1,1 "},
      {"ShadowTextMesh: {}", "0,0 "},
  };
  for (const auto& [component, expected] : cases) {
    Object& text = MakeFromYaml("{Label: {}, " + component + "}");
    // Set after the widget was created, so the copies have to take over the new text and
    // transparency in the next frame.
    text.Require<Label>().text = "250";
    text.Require<Label>().color.a = 0.5f;
    RunFrames();
    std::string offsets;
    for (const Object* copy : text.children()) {
      offsets += Format("{0},{1} ", static_cast<int>(copy->position.x), static_cast<int>(copy->position.y));
      EXPECT_EQ(copy->Require<Label>().text, "250");
      EXPECT_EQ(copy->Require<Label>().color, Color::Black().WithAlpha(0.5f));
    }
    EXPECT_EQ(offsets, expected);
  }
}

TEST_F(Widgets, StarsFormAnArcAndIgnoreImpossibleGrades) {
  Object& stars = MakeFromYaml(R"({Grid: {}, children: [{name: a}, {name: b}, {name: c}, {name: d}, {name: e}],
    uStarControl: {star: ["@a", "@b", "@c", "@d", "@e"], starSorter: "@", isCircle: true}})");
  // There are five stars, so 0 and 6 are out of range and leave the grade at 3.
  for (const int grade : {3, 0, 6}) stars.Require<uStarControl>().SetGrade(grade);
  RunFrames();
  std::vector<Vec2> places;
  for (const Object* star : stars.children()) {
    if (star->IsActive()) places.push_back(star->position);
  }
  // Stars stand 100 apart, and the outer two hang 5 lower than the middle one.
  EXPECT_THAT(places, ElementsAre(Vec2(-100, 5), Vec2(0, 10), Vec2(100, 5)));
}

TEST_F(Widgets, AFigureIsHiddenUntilItsWidgetShowsAndThenDrawnInFrontOfIt) {
  Object& card = MakeFromYaml(R"({uSetRenderQ_Relative: {targetWidget: "@Back", rendererObject_: "@Figure"},
    children: [{name: Figure, Sprite: {}}, {name: Back, active: false, Sprite: {sortingOrder: 40}}]})");
  // While the target widget is inactive the figure stays hidden, although its own template doesn't
  // switch it off.
  RunFrames(2);
  EXPECT_FALSE(card.Find("Figure")->IsActive());
  card.Find("Back")->SetActive(true);
  RunFrames();
  EXPECT_TRUE(card.Find("Figure")->IsActive());
  // One step in front of the target's order of 40.
  EXPECT_EQ(card.Find("Figure")->Require<Sprite>().sortingOrder, 41);
}

TEST_F(Widgets, AnAlertThatIsShownAgainStaysForItsFullTime) {
  auto& alert =
      MakeFromYaml(R"({active: false, Label: {}, muTitlePolicyAlert: {label: "@"}})").Require<muTitlePolicyAlert>();
  // The second alert comes 0.6 seconds after the first. Had the first one's timer gone on, it
  // would have hidden the alert during the second wait, since a single alert is gone within 0.9
  // seconds.
  for (const char* text : {"one", "two"}) {
    alert.ShowAlert(text);
    // Showing the alert again also restarts the fade from fully transparent.
    EXPECT_EQ(alert.label->color.a, 0);
    RunSeconds(0.6);
    EXPECT_EQ(alert.label->color.a, 1);
    EXPECT_TRUE(alert.object().IsActive());
  }
  RunSeconds(0.3);
  EXPECT_FALSE(alert.object().IsActive());
}

TEST_F(Widgets, ACameraFitsATallScreenByItsPolicy) {
  // The orthographic size is half the visible height. At 720 x 1600, a size of 800 shows 720 units
  // of width, while 640 shows 1280 of height and only 1280 x 720 / 1600 = 576 of width.
  Screen::SetWindowPixels({720, 1600});
  for (const auto& [policy, size] :
       {std::pair("SHOW_ALL", 0), {"FIXED_WIDTH", 800}, {"FIXED_HEIGHT", 640}, {"NO_BORDER", 640}}) {
    const Object& camera = MakeFromYaml(std::string("{Camera: {}, MultiScaleCamera: {scalePolicy: ") + policy + "}}");
    RunFrames();
    EXPECT_NEAR(camera.Require<Camera>().orthographicSize, size, 0.01) << policy;
  }
}

}  // namespace
}  // namespace Tumbleroo
