/*
 * Exercises two sound managers through the engine's audio history, which lists the clips that
 * really started, in order. One keeps a music source on its root object and adds child sources for
 * effects when needed. The other plays clips by group and limits how many copies of a clip may
 * sound together. Each fixture first creates the template that carries its manager and then takes
 * the manager's instance, so the order of the fixture's members matters.
 */
#include "engine/audio/audio.h"
#include "engine/scene/templates.h"
#include "foundation/corvane/game_sound_manager.h"
#include "foundation/sound/sound_manager.h"
#include "support/engine_test.h"

namespace Tumbleroo {
namespace {

using Corvane::GameSoundManager;
using testing::ElementsAre;

std::vector<std::string> Heard() { return Audio::Current().History(); }

class SoundManagerTest : public test_support::EngineTest {
 protected:
  // Effect sources are children of the root, numbered from 1 in the order they were added.
  AudioSource& Source(int number) {
    return root.Find("FX_AudioSource_" + std::to_string(number))->Require<AudioSource>();
  }

  Object& root = Templates::Instantiate("managers/sound_manager");
  SoundManager& sound = *SoundManager::Instance();
};

TEST_F(SoundManagerTest, MusicRestartsOnlyAfterAStopAndSurvivesAnUnknownName) {
  sound.PlayBgm("bgm-Intro");
  // Asking for the music that is already playing does not restart it, and an unknown name leaves
  // it running, so the history holds one entry.
  sound.PlayBgm("bgm-Intro");
  sound.PlayBgm("no-such-music");
  EXPECT_TRUE(root.Require<AudioSource>().IsPlaying());
  EXPECT_THAT(Heard(), ElementsAre("bgm-Intro"));
  sound.StopBgm();
  EXPECT_FALSE(root.Require<AudioSource>().IsPlaying());
  sound.PlayBgm("bgm-Intro");
  EXPECT_THAT(Heard(), ElementsAre("bgm-Intro", "bgm-Intro"));
}

TEST_F(SoundManagerTest, SourcesAreAddedOnlyWhenAllAreBusy) {
  // Three effects at the same moment need three sources. A second later these are free again, so
  // the voice reuses the first one, and the unknown name takes none.
  for (int i = 0; i < 3; ++i) sound.PlayFx("button");
  RunSeconds(1);
  sound.PlayFx(SoundRef("voice-201101-0"));
  sound.PlayFx("no-such-effect");
  EXPECT_EQ(root.children().size(), 3u);
  EXPECT_TRUE(Source(1).IsPlaying());
  EXPECT_FALSE(Source(2).IsPlaying());
}

TEST_F(SoundManagerTest, LoopHoldsOneSourceUntilAllAreStopped) {
  sound.PlayFx("map-ambient", true);
  // Waiting for longer than the clip lasts shows that it really loops. The repeated request then
  // finds it still playing and starts nothing, while the button needs a second source.
  RunSeconds(SoundRef("map-ambient").Length() + 1);
  sound.PlayFx("map-ambient", true);
  sound.PlayFx("button");
  EXPECT_THAT(Heard(), ElementsAre("map-ambient", "button"));
  EXPECT_TRUE(Source(2).IsPlaying());
  sound.StopFXAll();
  EXPECT_FALSE(Source(1).IsPlaying() || Source(2).IsPlaying());
  sound.PlayFx("map-ambient", true);
  EXPECT_TRUE(Source(1).IsPlaying());
}

TEST_F(SoundManagerTest, MutingReachesLaterSourcesAndClicks) {
  // Muted before any effect is played, so the source that PlayFx adds afterwards has to pick the
  // setting up.
  sound.SetMuteFx(true);
  sound.SetMuteBgm(true);
  sound.PlayFx("button");
  sound.PlayBgm("bgm-Intro");
  EXPECT_THAT(Heard(), ElementsAre());
  EXPECT_EQ(Audio::Current().clickVolume, 0);
  sound.SetMuteFx(false);
  EXPECT_FALSE(Source(1).mute);
  // Effects and music are muted separately: switching effects back on leaves the music silent.
  EXPECT_TRUE(root.Require<AudioSource>().mute);
  EXPECT_EQ(Audio::Current().clickVolume, 1);
}

class GameSoundTest : public test_support::EngineTest {
 protected:
  Object& root = Templates::Instantiate("game/sound_groups");
  GameSoundManager& sound = *GameSoundManager::I();
};

TEST_F(GameSoundTest, CopyLimitHoldsForTheClipsLengthInScaledTime) {
  // Returns how many of five calls in the same moment made a sound. The history is cleared first
  // so that earlier bursts don't add to the count.
  const auto burst = [&](std::string_view name) {
    Audio::Current().ClearHistory();
    for (int i = 0; i < 5; ++i) sound.PlaySound(name);
    return Heard().size();
  };
  EXPECT_EQ(burst("UI/button"), 5u);
  EXPECT_EQ(burst("FX/pudding"), 2u);
  // At time scale 0 the two copies never grow older, so even after a second they still fill the
  // limit.
  Time::SetScale(0);
  RunSeconds(1);
  EXPECT_EQ(burst("FX/pudding"), 0u);
  Time::SetScale(1);
  // Once the clip's length has passed in scaled time, both places are free again.
  RunSeconds(SoundRef("pudding").Length() + 0.05);
  EXPECT_EQ(burst("FX/pudding"), 2u);
  // A name needs its group, and the clip must belong to that group. Any other name is silently
  // skipped.
  for (const char* wrong : {"pudding", "UI/pudding", "Nothing/button"}) EXPECT_EQ(burst(wrong), 0u) << wrong;
}

TEST_F(GameSoundTest, SwitchedOffEffectsNeitherSoundNorCount) {
  *GameSoundManager::enableSound = false;
  sound.PlaySound("FX", "gem-hint");
  sound.PlaySound(SoundRef("boss-pig-angry"), 1);
  *GameSoundManager::enableSound = true;
  // This sounds because the call made while effects were off did not take up one of the clip's
  // copies.
  sound.PlaySound("FX", "gem-hint");
  EXPECT_THAT(Heard(), ElementsAre("gem-hint"));
}

TEST_F(GameSoundTest, SwitchedOffMusicIsLoadedForLater) {
  *GameSoundManager::enableBGM = false;
  sound.PlayBGM("BGM", "bgm-ingame-01");
  EXPECT_FALSE(sound.bgmAudio->IsPlaying());
  *GameSoundManager::enableBGM = true;
  // Without a name, this starts the music that was loaded while music was switched off.
  sound.PlayBGM();
  // An unknown name does not interrupt the current music.
  sound.PlayBGM("BGM/no-such-music");
  EXPECT_TRUE(sound.bgmAudio->IsPlaying());
  sound.PlayBGM("BGM/game-win_looping");
  EXPECT_THAT(Heard(), ElementsAre("bgm-ingame-01", "game-win_looping"));
  // The instance must be gone together with its object, or later callers would hold a dead
  // manager.
  root.DestroyNow();
  EXPECT_FALSE(GameSoundManager::I());
}

}  // namespace
}  // namespace Tumbleroo
