/*
 * Plays sounds through sources in a test scene and checks what was heard in the history, what
 * still counts as playing, and what reaches SDL_mixer. Most tests need no device, because a source
 * keeps its own playing state. The device tests choose an SDL driver before they construct the
 * device, then call Update after each change, which carries the state of the sources over to the
 * mixer.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/click_sound.h"
#include "engine/base/diagnostics.h"
#include "engine/base/time.h"
#include "engine/ui/button.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

class AudioTest : public test_support::EngineTest {
 protected:
  // The new object owns the returned source, so the reference is good until that object is
  // destroyed.
  static AudioSource& Looping(std::string_view clip) {
    AudioSource& looping = Object::Create("Loop").Add<AudioSource>();
    looping.clip = SoundRef(clip);
    looping.loop = true;
    looping.Play();
    return looping;
  }

  const SoundRef shortClip{"button"}, longClip{"level-up"};
  // Runs after the base class has been constructed, so each test starts with its own object and
  // source.
  AudioSource& source = Object::Create("Source").Add<AudioSource>();
};

TEST_F(AudioTest, OneShotsOverlapAndLastTheirLengthInRealTime) {
  Time::SetScale(0);
  // Looping must not prolong one-shots: the source still falls silent once the longer clip is
  // over.
  source.loop = true;
  source.PlayOneShot(longClip);
  source.PlayOneShot(shortClip);
  EXPECT_THAT(Audio::Current().History(), ElementsAre("level-up", "button"));
  RunSeconds(longClip.Length() - 0.1);
  EXPECT_TRUE(source.IsPlaying());
  RunSeconds(0.2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, LoopRunsOnMutedAndFollowsActivation) {
  source.clip = shortClip;
  source.loop = source.mute = source.playOnActivate = true;
  source.object().SetActive(false);
  // Play on an inactive object has no effect; the later activation starts the clip through
  // playOnActivate.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.object().SetActive(true);
  RunSeconds(1);
  EXPECT_TRUE(source.IsPlaying());
  // Being muted, the loop counts as playing but leaves no entry in the history.
  EXPECT_THAT(Audio::Current().History(), ElementsAre());
  source.object().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, UnknownClipIsReportedButAnEmptyOneIsNot) {
  source.Play();
  source.PlayOneShot(SoundRef("kazoo"));
  EXPECT_FALSE(source.IsPlaying());
  // The exchange takes the report out and leaves the list empty. The Play without a clip added
  // nothing to it.
  EXPECT_THAT(std::exchange(Diagnostics::Current().missing, {}), ElementsAre("sound kazoo"));
}

TEST_F(AudioTest, ClickIsHeardWhenItsButtonHidesItself) {
  Object& object = source.object();
  // Hides the object while the click is still being handled, and is added ahead of ClickSound,
  // whose sound must be heard all the same.
  object.Add<Button>().onClick.Add(&object, [&] { object.SetActive(false); });
  object.Add<ClickSound>().clip = shortClip;
  Pointer::SendClick(object);
  EXPECT_THAT(Audio::Current().History(), ElementsAre("button"));
}

TEST_F(AudioTest, DeviceFollowsTheSources) {
  // Has to come before the device opens. The dummy driver lets the mixer run without sound
  // hardware.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  AudioDevice device;
  ASSERT_TRUE(device.IsOpen());
  AudioSource& music = Looping("bgm-title");
  AudioSource& ambience = Looping("map-ambient");
  ambience.volume = 0.5f;
  device.Update();
  EXPECT_TRUE(Mix_PlayingMusic());
  // One loop became the mixer's music and the other took a channel; -1 asks for the number of
  // channels in use.
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);

  music.mute = true;
  ambience.object().DestroyNow();
  device.Update();
  // A muted loop stays on as music at volume 0, while the destroyed source gives up its channel.
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);

  Application::SetPaused(true);
  device.Update();
  EXPECT_TRUE(Mix_PausedMusic());
  // Resumed before the stop, so that the last check sees the effect of Stop and not of the pause.
  Application::SetPaused(false);
  music.Stop();
  device.Update();
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(AudioTest, MachineWithoutSoundPlaysSilently) {
  // No driver answers to this name, so opening fails, and the source must keep its time without a
  // device.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "none", SDL_HINT_OVERRIDE);
  AudioDevice device;
  EXPECT_FALSE(device.IsOpen());
  source.PlayOneShot(longClip);
  device.Update();
  EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace engine
