/*
 * Checks how scene objects live: the order of their callbacks, destruction, scene changes,
 * cloning, time, and the routines that components run. A test typically builds objects that carry
 * a Probe, changes them, steps frames and compares the journal of callbacks. Taking the journal
 * empties it, so an expected string covers just what happened since the last take or Make, and a
 * bare TakeJournal() drops the entries of the setup.
 */
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/io/files.h"
#include "engine/io/yaml.h"
#include "engine/scene/event.h"
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "probe.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Lifecycle = SceneTest;
using Routines = SceneTest;

constexpr const char* kFamily =
    "{name: a, Probe: {}, children: [{name: b, Probe: {}}, {name: c, active: false, Probe: {}}]}";

TEST_F(Lifecycle, CallbacksComeInOrderAndFollowTheAncestors) {
  // Two families live from here on: the one that Make returns and this clone of it, with the same
  // names in the journal since Note strips "(Clone)". Hence the five pauses at the end: a and b of
  // the first, where c is still off, then a, b and c of the clone.
  Object& a = Make(kFamily).Clone();
  EXPECT_EQ(Probe::TakeJournal(), "a.Create b.Create c.Create a.Activate b.Activate");
  for (Probe* probe : a.GetAllInChildren<Probe>()) probe->notesFrames = true;
  RunFrames();
  EXPECT_EQ(Probe::TakeJournal(), "a.Begin b.Begin a.Frame b.Frame a.Late b.Late");

  a.SetActive(false);
  a.Find("c")->SetActive(true);
  RunFrames();
  EXPECT_EQ(Probe::TakeJournal(), "a.Deactivate b.Deactivate");
  a.SetActive(true);
  Application::SetPaused(true);
  EXPECT_EQ(Probe::TakeJournal(), "a.Activate b.Activate c.Activate a.Pause b.Pause a.Pause b.Pause c.Pause");
}

TEST_F(Lifecycle, ActivationStaysPairedWhenACallbackUndoesIt) {
  Object& a = Make(kFamily);
  a.SetActive(false);
  // The hook runs inside a's own callback, before b has its turn. By then a is off again, so b
  // gets neither Activate nor Deactivate.
  a.Get<Probe>()->hooks["Activate"] = [&] { a.SetActive(false); };
  Probe::TakeJournal();
  a.SetActive(true);
  EXPECT_EQ(Probe::TakeJournal(), "a.Activate a.Deactivate");
}

TEST_F(Lifecycle, ObjectsCanBeDestroyedAndMadeInsideAnyCallback) {
  for (const char* callback : {"Activate", "Begin", "Frame", "Late", "Deactivate", "Removed"}) {
    for (const bool now : {false, true}) {
      SCOPED_TRACE(callback);
      const Ref<Object> a = &Make(kFamily);
      const Ref<Object> b = a->Find("b");
      Ref<Object> child;
      // Set after Make, the hook misses the first activation, which is why the object is switched
      // off and on below. WasSet() lets it act only once, though the same callback may come again.
      b->Get<Probe>()->hooks[callback] = [&, root = a.get()] {
        if (child.WasSet()) return;
        child = &Object::Create("late", root);
        now ? root->DestroyNow() : root->Destroy();
      };
      a->SetActive(false);
      if (a) a->SetActive(true);
      RunFrames();
      if (a) a->Destroy();
      RunFrames();
      EXPECT_FALSE(a || b || child);
      EXPECT_TRUE(Scenes::Roots().empty());
      const std::vector<std::string> journal = Split(Probe::TakeJournal(), ' ');
      EXPECT_EQ(std::ranges::count(journal, "b.Removed"), 1);
      // Make dropped the first b.Activate from the journal, hence the one extra. For "Frame", b is
      // switched off, on and then destroyed: two Deactivate to one Activate. For "Deactivate" with
      // DestroyNow() it is one to none.
      EXPECT_EQ(std::ranges::count(journal, "b.Deactivate"), std::ranges::count(journal, "b.Activate") + 1);
    }
  }
}

TEST_F(Lifecycle, ReferencesAndOwnedCallbacksGoEmptyAtTheFramesEnd) {
  const Ref<Probe> probe = &Probe::On("a");
  int calls = 0;
  Event<> event;
  event.Add(probe, [&] { ++calls; });
  std::function<void()> guarded = probe->Guarded([&] { ++calls; });
  probe->object().Destroy();
  // Destroy() takes effect at the end of the frame, so the owner is still there and this call
  // counts.
  event();
  EXPECT_EQ(calls, 1);
  RunFrames();
  Probe::On("takes the freed slot");
  event();
  guarded();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(probe);
  EXPECT_THROW(probe->object(), std::runtime_error);
}

TEST_F(Lifecycle, AnExceptionEndsOnlyItsOwnCallback) {
  Probe::On("a").hooks["Frame"] = [] { throw std::runtime_error("boom"); };
  bool reached = false;
  Probe::On("b").hooks["Frame"] = [&] { reached = true; };
  RunFrames();
  EXPECT_TRUE(reached);
  EXPECT_THAT(TakeExceptions(), ElementsAre(HasSubstr("boom (in Probe of a)")));
}

TEST_F(Lifecycle, ASceneChangeWaitsForTheFramesEndAndSparesWhatIsKept) {
  Probe::On("kept").object().KeepAcrossScenes();
  Probe::On("gone");
  Probe::TakeJournal();
  Scenes::LoadInBackground("Kit", /*hold=*/true);
  RunFrames(3);
  EXPECT_EQ(Probe::TakeJournal(), "");
  Scenes::Release();
  RunFrames();
  EXPECT_EQ(Probe::TakeJournal(), "gone.Deactivate gone.Removed");
  EXPECT_TRUE(Scenes::FindObject("kept") && Scenes::FindObject("Dialog"));
  EXPECT_THROW(Scenes::Load("Nowhere"), std::runtime_error);
}

TEST_F(Lifecycle, APreparedSceneLoadsFromTheCopyMadeAhead) {
  World& world = World::Current();
  const size_t before = world.objectCount();
  EXPECT_TRUE(Templates::Exists("scenes/Kit"));
  EXPECT_FALSE(Templates::Exists("scenes/Nowhere") || Templates::Exists("../scenes/Kit"));
  EXPECT_EQ(world.objectCount(), before) << "asking does not load";

  // A step a call: the text, then the template, then its copy.
  EXPECT_FALSE(Scenes::Prepare("Kit"));
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_FALSE(Scenes::Prepare("Kit"));
  const size_t built = world.objectCount();
  EXPECT_GT(built, before);
  EXPECT_TRUE(Scenes::Prepare("Kit"));
  const size_t prepared = world.objectCount();
  EXPECT_EQ(prepared - built, built - before);
  EXPECT_TRUE(Scenes::Prepare("Kit"));
  EXPECT_EQ(world.objectCount(), prepared) << "one copy is held, however often it is prepared";
  for (int load = 0; load < 2; ++load) {
    Scenes::Load("Kit");
    RunFrames();
    EXPECT_TRUE(Scenes::FindObject("Dialog"));
  }
  // The first load took the copy made ahead, so preparing makes another, in one call now that the template is made.
  const size_t loaded = world.objectCount();
  EXPECT_TRUE(Scenes::Prepare("Kit"));
  EXPECT_GT(world.objectCount(), loaded);
  // A scene that does not exist raises no error here, unlike in Scenes::Load. The second call
  // returns true, so a caller that repeats until then comes to an end.
  EXPECT_FALSE(Scenes::Prepare("Nowhere"));
  EXPECT_TRUE(Scenes::Prepare("Nowhere"));
}

TEST_F(Lifecycle, ACloneRemapsWhatIsInsideItAndKeepsWhatIsOutside) {
  Object& screen = Make(R"yaml({name: screen, Probe: {}, children: [
    {name: row, Probe: {target: "@dot", peers: ["@", "@screen"], actions: [Note(own), "@screen.Note(outer)"]},
     children: [{name: dot}]}]})yaml");
  // Set after the object was built, so the 7 in the copy shows that a clone takes present values
  // and not those of the YAML.
  screen.Find("row")->Get<Probe>()->number = 7;
  Object& copy = screen.Find("row")->Clone(&screen);
  Probe& probe = *copy.Get<Probe>();
  EXPECT_EQ(copy.name, "row(Clone)");
  EXPECT_EQ(probe.number, 7);
  EXPECT_EQ(probe.target.get(), copy.Find("dot"));
  EXPECT_THAT(probe.peers, ElementsAre(&probe, screen.Get<Probe>()));
  // Note strips "(Clone)", so without this name the copy's entry would read row.own, just like one
  // from the original.
  copy.name = "copy";
  Probe::TakeJournal();
  probe.actions();
  EXPECT_EQ(Probe::TakeJournal(), "copy.own screen.outer");
}

TEST_F(Lifecycle, ACloneTakesACopyMadeAheadAsIfItHadCopiedTheTemplateThen) {
  const std::filesystem::path file = Paths::Current().home / "ahead.yaml";
  Files::WriteAtomically(file, R"yaml({name: row, Probe: {number: 7, target: "@dot"}, children: [
    {name: dot, Probe: {}}, {name: off, active: false, Probe: {}}]})yaml");
  Object& original = Templates::Build(LoadYaml(file), {.strict = true});
  World& world = World::Current();
  world.CopyAhead(original);
  world.CopyAhead(original);
  EXPECT_EQ(Probe::TakeJournal(), "") << "a copy made ahead is dormant";
  EXPECT_EQ(world.CopiesAhead(original), 2u);

  // A pool switches the template off around its clone; the copy follows the switch as it is then.
  original.SetActive(false);
  // The copies were made while the template was on, yet this one must come out switched off: three
  // Create entries and no Activate.
  Object& pooled = original.Clone();
  original.SetActive(true);
  EXPECT_EQ(Probe::TakeJournal(), "row.Create dot.Create off.Create");
  EXPECT_FALSE(pooled.IsActiveSelf());
  Object& copy = original.Clone();
  EXPECT_EQ(Probe::TakeJournal(), "row.Create dot.Create off.Create row.Activate dot.Activate");
  EXPECT_EQ(world.CopiesAhead(original), 0u);
  for (Object* clone : {&pooled, &copy}) {
    EXPECT_EQ(clone->name, "row(Clone)");
    EXPECT_EQ(clone->Get<Probe>()->number, 7);
    EXPECT_EQ(clone->Get<Probe>()->target.get(), clone->Find("dot"));
  }
  EXPECT_NE(&pooled, &copy);
  // With none left, a clone copies the template at once as before.
  EXPECT_EQ(original.Clone().Get<Probe>()->target.get()->name, "dot");
  EXPECT_THROW(world.CopyAhead(copy), std::logic_error) << "only a template stays as it was copied";
}

TEST_F(Lifecycle, ALongFrameIsClampedAndARestartRepeatsTheChance) {
  Time::SetScale(2);
  runtime->Step(5);
  // The clamp comes before the scale: 5 seconds are cut to kMaxDelta and then doubled, while real
  // time keeps the full 5.
  EXPECT_FLOAT_EQ(Time::Delta(), 2 * Time::kMaxDelta);
  EXPECT_DOUBLE_EQ(Time::RealNow(), 5);
  const float first = Random::Unit();
  Restart();
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(Random::Unit(), first);
}

Routine NoteAfter(Probe& probe, Wait wait) {
  // A shared_ptr calls its deleter even for a null pointer, so "unwound" is noted when the
  // coroutine's locals go, whether it ran to its end or was dropped at its wait. Only in the first
  // case does "resumed" come before it.
  const std::shared_ptr<void> local(nullptr, [&probe](void*) { probe.Note("unwound"); });
  co_await wait;
  probe.Note("resumed");
}

TEST_F(Routines, EachWaitLastsAsLongAsItSays) {
  const struct {
    // A function and not a finished Wait, so that the last case counts its 4 frames from when its
    // turn comes, not from when the table is built.
    std::function<Wait()> wait;
    float timeScale;
    int frames;
  } kCases[] = {
      {NextFrame, 1, 1},
      {EndOfFrame, 1, 1},
      {[] { return Seconds(0); }, 1, 1},
      {[] { return Seconds(0.5); }, 1, 30},
      {[] { return Seconds(0.5); }, 0.5f, 60},
      {[] { return RealSeconds(0.5); }, 0, 30},
      {[] { return Until([] { return true; }); }, 1, 0},
      {[] { return Until([end = Time::FrameCount() + 4] { return Time::FrameCount() == end; }); }, 1, 4},
  };
  Probe& probe = Probe::On("a");
  for (const auto& [wait, timeScale, frames] : kCases) {
    Time::SetScale(timeScale);
    const int64_t start = Time::FrameCount();
    const RoutineHandle handle = probe.StartRoutine(NoteAfter(probe, wait()));
    ASSERT_TRUE(RunUntil([&] { return !handle.IsRunning(); }));
    // Half a second is 30 frames at full speed and 60 at half speed. Seconds(0) still costs a
    // frame, but a condition that is already met costs none.
    EXPECT_EQ(Time::FrameCount() - start, frames);
  }
}

Routine Raise(bool& flag, int64_t& frame, Wait wait) {
  co_await wait;
  frame = Time::FrameCount();
  flag = true;
}

// Routines are looked at in the order in which they started; each of these waits for one that started after it.
TEST_F(Routines, AConditionThatARoutineLaterInTheFrameMeetsIsMetInThatFrame) {
  Probe& probe = Probe::On("a");
  bool first = false, second = false, third = false;
  int64_t firstIn = 0, secondIn = 0, thirdIn = 0;
  // Started in reverse, so a single pass over the routines would release only the first. The
  // second needs another look after that and the third one more, all within the frame in which the
  // 0.1 seconds end.
  probe.StartRoutine(Raise(third, thirdIn, Until([&second] { return second; })));
  probe.StartRoutine(Raise(second, secondIn, Until([&first] { return first; })));
  probe.StartRoutine(Raise(first, firstIn, Seconds(0.1)));
  RunSeconds(1);
  ASSERT_TRUE(third);
  EXPECT_EQ(secondIn, firstIn);
  EXPECT_EQ(thirdIn, firstIn);
}

Routine HideOwner(Probe& probe) {
  probe.object().SetActive(false);
  probe.Note("still running");
  co_await NoteAfter(probe, NextFrame());
}

TEST_F(Routines, DieWithTheirOwnerButOneThatHidesItRunsOnToItsNextWait) {
  Probe& probe = Probe::On("a");
  probe.StartRoutine(NoteAfter(probe, Seconds(1)));
  Probe::TakeJournal();
  // The first "unwound" is the one-second routine, dropped before Deactivate is noted. HideOwner
  // runs on into NoteAfter and is dropped with it at that wait, which gives the second. Switching
  // the owner on again revives neither, so no "resumed" follows.
  probe.StartRoutine(HideOwner(probe));
  probe.object().SetActive(true);
  RunSeconds(2);
  EXPECT_EQ(Probe::TakeJournal(), "a.unwound a.Deactivate a.still running a.unwound a.Activate");
}

Routine Throw() {
  co_await NextFrame();
  throw std::runtime_error("inner");
}

Routine Outer(Probe& probe) {
  co_await probe.StartRoutine(NoteAfter(probe, Seconds(0.1)));
  probe.Note("joined");
  co_await Throw();
  probe.Note("never");
}

TEST_F(Routines, WaitForOneAnotherAndPassExceptionsOutwards) {
  Probe& probe = Probe::On("a");
  Probe::TakeJournal();
  probe.StartRoutine(Outer(probe));
  RunSeconds(1);
  EXPECT_EQ(Probe::TakeJournal(), "a.resumed a.unwound a.joined");
  EXPECT_THAT(TakeExceptions(), ElementsAre("inner"));
}

TEST_F(Routines, RepeatingCallsOutliveDeactivationButNotDestruction) {
  Probe& probe = Probe::On("a");
  int calls = 0;
  probe.CallEvery(0.1, 0.1, [&] { ++calls; });
  probe.object().SetActive(false);
  RunSeconds(1);
  probe.object().DestroyNow();
  RunSeconds(1);
  // Calls at 0.1, 0.2 and so on up to 1.0 second make 10, all while the owner is off; the second
  // after DestroyNow() adds none.
  EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace engine
