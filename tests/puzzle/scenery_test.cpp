// The puzzle's backdrop and its small self-contained effects, which no stage flow drives on its own.
#include "puzzle/effects/scenery.h"

#include "engine/animation/skeleton.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"
#include "support/inline_template.h"

namespace Tumbleroo::Game {
namespace {

using test_support::MakeFromYaml;
using Scenery = test_support::EngineTest;

TEST_F(Scenery, TheVeilDarkensToHalfAndClearsAtTheSamePaceEvenWhenCutShort) {
  Object& veil =
      MakeFromYaml("{active: false, Sprite: {sprite: white, color: '#00000000'}, BGMask: {spriteRenderer: '@'}}");
  auto& mask = veil.Require<BGMask>();
  // A reference, so later checks read the sprite's present alpha and not a copy.
  const float& alpha = veil.Require<Sprite>().color.a;

  mask.SetEnable(true);
  RunSeconds(1);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  mask.SetEnable(false);
  // The pace is 2 per second, so going from 0.5 to 0 takes a quarter of a second, and 0.3 is
  // enough.
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(alpha, 0);
  EXPECT_FALSE(veil.IsActiveSelf());

  // On and off again within a tenth of a second: it has reached 0.2 and fades from there.
  mask.SetEnable(true);
  RunFrames(6);
  mask.SetEnable(false);
  // Switching off must not jump to the full 0.5 first. Six frames are a tenth of a second, which
  // at that pace gives 0.2.
  EXPECT_NEAR(alpha, 0.2f, 1e-4);
  RunFrames(1);
  EXPECT_LT(alpha, 0.2f);
  EXPECT_TRUE(veil.IsActiveSelf());
  // From 0.2 the way down takes a tenth of a second, and one frame of it has already run.
  RunSeconds(0.1);
  EXPECT_FALSE(veil.IsActiveSelf());
}

TEST_F(Scenery, AFadeEndsOnceOnItsColourAndOnlyTheFadeInHidesItself) {
  Object& screen =
      MakeFromYaml("{active: false, Sprite: {sprite: white}, UIFadeInOut: {ui2DSprite: '@', fadeTime: 0.5}}");
  auto& fade = screen.Require<UIFadeInOut>();
  const Color& color = screen.Require<Sprite>().color;
  int ended = 0;

  fade.Fade(UIFadeInOut::State::FADE_OUT, [&ended] { ++ended; });
  // The start colour is set by the call itself, before a frame has run, so the white of the sprite
  // does not flash up.
  EXPECT_EQ(color, Color::Black().WithAlpha(0));
  RunSeconds(0.25);
  // Half of fadeTime has passed. The margin allows for a frame or so.
  EXPECT_NEAR(color.a, 0.5f, 0.05f);
  RunSeconds(0.5);
  EXPECT_EQ(color, Color::Black());
  // A quarter of a second has run past the end, and the callback must not have been repeated.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(fade.state, UIFadeInOut::State::WAIT);
  EXPECT_TRUE(screen.IsActiveSelf());

  // Without a callback the fade still finishes, and the earlier one must not be called in its
  // place.
  fade.Fade(UIFadeInOut::State::FADE_IN, nullptr);
  EXPECT_EQ(color, Color::Black());
  RunSeconds(0.75);
  EXPECT_EQ(color.a, 0);
  EXPECT_FALSE(screen.IsActiveSelf());
  EXPECT_EQ(ended, 1);
}

TEST_F(Scenery, ADriftingCloudComesRoundAgainOnlyOnceItHasBeenSeen) {
  // 100 wide, drifting right at 600 a second, from just outside the left edge of the 720-wide view.
  Object& cloud = MakeFromYaml(
      "{position: [-420, 0], Collider: {size: [100, 100], takesPointer: false}, "
      "BGMoveObject: {xDirection: 1, speed: 600}}");
  RunSeconds(0.1);
  // A tenth of a second at 600 is 60, from -420 to -360. The cloud is then centred on the left
  // edge, half of it in view.
  EXPECT_NEAR(cloud.position.x, -360, 1);
  EXPECT_TRUE(cloud.Require<BGMoveObject>().isVisible);
  // From -360 to 400 is 760, about 76 frames at 10 a frame, so 90 is enough.
  ASSERT_TRUE(RunUntil([&] { return cloud.position.x > 400; }, 90));
  ASSERT_TRUE(RunUntil([&] { return cloud.position.x < 0; }, 10));
  EXPECT_FALSE(cloud.Require<BGMoveObject>().isVisible);
  // Half the view and half the cloud give 410, where it is just out of sight, and 1280 back from
  // there is -870. The flag has to be cleared with the jump, since that place is out of view too.
  EXPECT_NEAR(cloud.position.x, 410 - 1280, 20);

  // One that starts out of sight drifts on, however far, until it has been in view once.
  Object& far = MakeFromYaml(
      "{position: [2000, 0], Collider: {size: [100, 100], takesPointer: false}, "
      "BGMoveObject: {xDirection: 1, speed: 600}}");
  RunSeconds(1);
  // 2000 plus 600: it is far past 410 but has not been seen, so it is not sent back.
  EXPECT_NEAR(far.position.x, 2600, 20);
}

TEST_F(Scenery, ADecorationActsOnlyOnceItsRandomIntervalHasPassed) {
  Object& figure = MakeFromYaml(
      "{Skeleton: {skeleton: characters/201101, start: stand}, BGAnimationObject: {minTime: 1, maxTime: 2}}");
  const auto& skeleton = figure.Require<Skeleton>();
  RunSeconds(0.95);
  EXPECT_EQ(skeleton.CurrentAnimation(1), "");
  // 70 frames on top of the 0.95 seconds reach past 2.1, beyond the longest interval of 2.
  EXPECT_TRUE(RunUntil([&] { return skeleton.CurrentAnimation(1) == "action"; }, 70));
}

TEST_F(Scenery, AnIconOfPiecesShowsItsPictureOnlyWhenCompleteAndAChimneySmokesOnCue) {
  Object& icon = MakeFromYaml(
      "{children: [{name: a}, {name: b}, {name: whole}], MaterialIcon: {pieceObjects: ['@a', '@b'], completeObject: "
      "'@whole'}}");
  Object& solid = MakeFromYaml("{children: [{name: whole}], MaterialIcon: {completeObject: '@whole'}}");
  RunFrames();
  EXPECT_FALSE(icon.Find("a")->IsActiveSelf());
  EXPECT_FALSE(icon.Find("whole")->IsActiveSelf());
  // An icon without pieces has nothing to put together, so its picture shows from the start.
  EXPECT_TRUE(solid.Find("whole")->IsActiveSelf());
  icon.Require<MaterialIcon>().Complete();
  EXPECT_TRUE(icon.Find("whole")->IsActiveSelf());

  Object& house = MakeFromYaml("{children: [{name: smoke, active: false}], BGHouseObject: {smoke: '@smoke'}}");
  // The cue is called directly, and it switches on the smoke that the template left inactive.
  house.Require<BGHouseObject>().EventCallBack();
  EXPECT_TRUE(house.Find("smoke")->IsActiveSelf());
}

}  // namespace
}  // namespace Tumbleroo::Game
