/*
 * Builds small scenes from YAML text, lets game time run over them, and compares the fields, names
 * and events that result with values worked out by hand. Animated objects start from the state the
 * YAML gives them, the run helpers or a single long step move the clock, and the checks read the
 * objects back. Probe's journal collects the notes that clips and tweens send, and taking it is
 * how a test sees their order. The skeleton tests first write JSON files under a home folder,
 * because the figures load them by name from there.
 */
#include "engine/animation/animator.h"
#include "engine/animation/particles.h"
#include "engine/animation/skeleton.h"
#include "engine/animation/tween.h"
#include "engine/animation/tweener.h"
#include "engine/base/diagnostics.h"
#include "engine/base/time.h"
#include "engine/io/files.h"
#include "engine/render/sprite.h"
#include "probe.h"

namespace engine {
namespace {

using Animation = SceneTest;

// Slide moves dot by an offset on top of its own position [5, 0], so the two can be told apart.
// Tick wraps every 0.04 seconds, and "*-End" is a pattern that stands for clip names with that
// ending.
constexpr const char* kAnimated = R"yaml(
name: a
Probe: {}
Animator:
  clips:
    Slide: {dot.offset.x: {0: 0, 1 Linear: 100}, dot.Sprite.sprite: {0: ruby, 0.5: heart}, when: {Hide: Fade}}
    Fade: {dot.alpha: {0: 1, 0.1: 0}, next: Slide}
    Tick: {loop: true, length: 0.04, events: {0: Note(tick), 0.03: Note(tock)}}
    "*-End": {events: {0.01: [Note(first), Deactivate], 0.02: Note(second)}}
children: [{name: dot, position: [5, 0], Sprite: {sprite: coin}}])yaml";

TEST_F(Animation, AClipDrivesFieldsAndGivesThemBack) {
  Object& a = Make(kAnimated);
  Animator& animator = *a.Get<Animator>();
  const Object& dot = *a.Find("dot");
  animator.Play("Slide");
  // At 0.75 of the one-second ramp the offset is 75, which with dot's own 5 makes 80. The heart
  // key at 0.5 has been passed.
  RunSeconds(0.75);
  EXPECT_NEAR(dot.position.x, 80, 0.01);
  EXPECT_EQ(dot.Get<Sprite>()->sprite.name(), "heart");
  RunSeconds(0.75);
  // Normalized time is not held at 1: 1.5 seconds of a one-second clip read as 1.5.
  EXPECT_NEAR(animator.NormalizedTime(), 1.5, 0.001);

  animator.SetTrigger("Hide");
  RunFrames(2);
  EXPECT_EQ(animator.CurrentState(), "Fade");
  // Fade drives neither the offset nor the sprite, so what Slide had set must fall back to the
  // values from the YAML.
  EXPECT_EQ(dot.position.x, 5);
  EXPECT_EQ(dot.Get<Sprite>()->sprite.name(), "coin");
  // These frames outlast Fade's 0.1 seconds. Its next clip is Slide, which does not drive alpha,
  // so alpha returns to 1.
  RunFrames(6);
  EXPECT_EQ(animator.CurrentState(), "Slide");
  EXPECT_EQ(dot.Get<Sprite>()->color.a, 1);

  animator.Play("Dance");
  EXPECT_THAT(Diagnostics::Current().missing, testing::ElementsAre("clip Dance of a(Clone)"));
}

TEST_F(Animation, EventsFireOnceEachAlsoOnALongFrameAndStopWithTheirPlay) {
  Animator& animator = *Make(kAnimated).Get<Animator>();
  animator.Play("Tick");
  // One step covers two and a half laps of 0.04: tick at 0, tock at 0.03, tick at 0.04, tock at
  // 0.07 and tick at 0.08. The next tock would come at 0.11.
  runtime->Step(0.1);
  EXPECT_EQ(Probe::TakeJournal(), "a.tick a.tock a.tick a.tock a.tick");
  // Both events at 0.01 fire in their listed order. Deactivate ends the play, so the note at 0.02
  // stays out although the step reaches past it.
  animator.Play("Bear-End");
  runtime->Step(0.1);
  EXPECT_EQ(Probe::TakeJournal(), "a.first a.Deactivate");
}

TEST_F(Animation, TweensChainLandExactlyAndDieWithTheirObject) {
  Object& parent = Object::Create("parent");
  // With the parent away from the origin, a tween that took its world targets for local ones would
  // end 10 units off on both axes.
  parent.position = {10, 10};
  Object& object = Object::Create("a", &parent);
  int completed = 0;
  Tween::Move(object, {100, 0}, 0.15f).Then(Tween::Path(object, {{100, 50}, {0, 50}}, 0.5f)).OnComplete([&] {
    ++completed;
  });
  RunFrames(9);
  EXPECT_LT(Distance(object.WorldPosition(), {100, 0}), 1);
  EXPECT_TRUE(Tween::IsRunning(object));
  // The chain takes 0.15 + 0.5 = 0.65 seconds and is over by now. The end point is compared
  // exactly, so the last step has to set the target itself.
  RunSeconds(0.6);
  EXPECT_EQ(object.WorldPosition(), Vec2(0, 50));
  EXPECT_FALSE(Tween::IsRunning(object));

  Tween::PunchScale(object, Vec2(0.5f), 1);
  // Two punches overlap on one scale, and Kill has to undo both. It must not run this callback, or
  // the count at the end would be 2.
  Tween::PunchScale(object, Vec2(0.5f), 1).OnComplete([&] { ++completed; });
  RunFrames(5);
  EXPECT_GT(object.scale.x, 1.5f);
  Tween::Kill(object);
  EXPECT_NEAR(object.scale.x, 1, 1e-5);

  Tween::Delay(object, 0.1f).OnComplete([&] { ++completed; });
  // The object goes before the delay of 0.1 has passed; the two seconds that follow would be ample
  // for its callback to show up.
  object.Destroy();
  RunSeconds(2);
  EXPECT_EQ(completed, 1);
}

TEST_F(Animation, ATweenerPlaysBothWaysInRealTime) {
  Object& a = Make("{name: a, Probe: {}, TweenPosition: {to: [60, 0], duration: 0.5, onFinished: Note(done)}}");
  // Game time stands still from here, so movement can come from real time alone.
  Time::SetScale(0);
  RunSeconds(1);
  EXPECT_EQ(a.position.x, 60);
  a.Get<Tweener>()->PlayReverse();
  // Half of the 0.5 seconds back from 60 is 30. The way back is still under way, which is why the
  // journal holds a single done.
  RunSeconds(0.25);
  EXPECT_NEAR(a.position.x, 30, 0.01);
  EXPECT_EQ(Probe::TakeJournal(), "a.done");
}

TEST_F(Animation, ASkeletonCarriesItsChildBonesAndCompletesEveryLap) {
  Paths::Current().data = home.path();
  std::filesystem::create_directory(home.path() / "skeletons");
  Files::WriteAtomically(home.path() / "skeletons/arm.json", R"({"origin": [50, 50],
    "bones": {"upper": {"at": [50, 50]}, "hand": {"parent": "upper", "at": [60, 50]}},
    "animations": {"raise": {"upper.rotation": {"0": 0, "0.5": 90}, "events": {"0.25": "half"}}, "rest": {"length": 0.5}}})");
  Skeleton& arm = *Make("{Skeleton: {skeleton: arm}}").Get<Skeleton>();
  std::vector<std::string> heard;
  // Both events write to one list, so their order relative to each other is checked too.
  for (auto* event : {&arm.onComplete, &arm.onEvent})
    event->Add(nullptr, [&](const std::string& name) { heard.push_back(name); });
  arm.Play("raise");
  RunSeconds(1);
  // Relative to the origin, hand rests at (10, 0). Turning its parent upper by 90 degrees carries
  // it to (0, 10), and the pose holds after the clip has ended.
  EXPECT_LT(Distance(*arm.BonePosition("hand"), {0, 10}), 0.01f);
  arm.Play("raise");
  arm.AddAnimation(0, "rest", true);
  // The second raise ends at 0.5, then the queued rest loops and completes at 1.0 and 1.5, which
  // gives two rests within 1.6 seconds.
  RunSeconds(1.6);
  EXPECT_EQ(Join(heard, " "), "half raise half raise rest rest");
}

// The figures that play a skeleton share one reading of it, which goes with the last of them: a board's bosses do not
// stay in memory for the rest of the game. A lane keeps the clip that it plays, even when its figure takes another.
TEST_F(Animation, FiguresShareASkeletonThatGoesWithTheLastOfThem) {
  Paths::Current().data = home.path();
  std::filesystem::create_directory(home.path() / "skeletons");
  const auto write = [&](const std::string& name, const std::string& animation) {
    Files::WriteAtomically(home.path() / "skeletons" / (name + ".json"),
                           R"({"bones": {"body": {"at": [0, 0]}}, "animations": {")" + animation +
                               R"(": {"body.rotation": {"0": 0, "1": 90}}}})");
  };
  write("boss", "roar");
  write("pig", "trot");
  Object& first = Make("{Skeleton: {skeleton: boss}}");
  Object& second = Make("{Skeleton: {skeleton: boss}}");
  EXPECT_EQ(first.Get<Skeleton>()->skeleton.get(), second.Get<Skeleton>()->skeleton.get());
  // The file changes while two figures still hold the old reading. The third must join that
  // reading and so know roar, not stomp.
  write("boss", "stomp");
  Object& third = Make("{Skeleton: {skeleton: boss}}");
  EXPECT_TRUE(third.Get<Skeleton>()->HasAnimation("roar"));

  Skeleton& pig = *Make("{Skeleton: {skeleton: pig}}").Get<Skeleton>();
  pig.SetAnimation(1, "trot", true);
  // The new name switches the skeleton, yet lane 1 goes on with trot, which boss does not have.
  // The 1.5 seconds take it past the end of its one-second lap.
  pig.skeleton.name = "boss";
  EXPECT_TRUE(pig.HasAnimation("roar"));
  RunSeconds(1.5);
  EXPECT_EQ(pig.CurrentAnimation(1), "trot");

  // The pig has to go as well, since it holds boss by now. Once no figure is left, the next one
  // reads the file afresh and finds stomp.
  for (Object* object : {&first, &second, &third, &pig.object()}) object->Destroy();
  RunSeconds(0.1);
  const Skeleton& later = *Make("{Skeleton: {skeleton: boss}}").Get<Skeleton>();
  EXPECT_TRUE(later.HasAnimation("stomp"));
  EXPECT_FALSE(later.HasAnimation("roar"));
}

TEST_F(Animation, ParticlesDieOutAndLeaveTheGamesChanceAlone) {
  // A copy of the game's generator, left unused meanwhile. If the particles drew even one number
  // from the game's own, the two would differ at the end.
  RandomGenerator untouched = Random::Generator();
  const Particles& sparks =
      *Make("{Particles: {sprites: [coin], burst: 5, rate: 20, duration: 0.3, life: 0.2}}").Get<Particles>();
  // Emission stops at 0.3 and a particle lives 0.2, so the last ones can last until about 0.5:
  // some are alive at 0.4, none at 0.6.
  RunSeconds(0.4);
  EXPECT_TRUE(sparks.IsAlive());
  RunSeconds(0.2);
  EXPECT_FALSE(sparks.IsAlive());
  EXPECT_EQ(Random::Generator().Next(), untouched.Next());
}

}  // namespace
}  // namespace engine
