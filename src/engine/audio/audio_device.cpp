/*
 * Makes the voices of Audio heard through SDL_mixer. Each update first carries pause, stops and
 * volumes over to what is already sounding, then gives the new voices the music stream or a free
 * channel. When the audio cannot be opened there is no mixer, and updates do nothing.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <array>
#include <set>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio.h"
#include "engine/base/diagnostics.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/runtime.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kStereo = 2;
constexpr int kBufferFrames = 1024;
constexpr int kChannelCount = 32;
constexpr int kForever = -1;
constexpr int kAllChannels = -1;

using Chunk = std::unique_ptr<Mix_Chunk, decltype([](Mix_Chunk* chunk) { Mix_FreeChunk(chunk); })>;
using Stream = std::unique_ptr<Mix_Music, decltype([](Mix_Music* music) { Mix_FreeMusic(music); })>;

// Scales the level to SDL_mixer's whole-number range; a level above 1 counts as 1, so it cannot go
// past MIX_MAX_VOLUME.
int MixVolume(const Voice& voice) { return static_cast<int>(std::clamp(voice.Level(), 0.0f, 1.0f) * MIX_MAX_VOLUME); }

/// What a channel or the stream is playing.
struct Slot {
  std::shared_ptr<Voice> voice;
  // Noted at the start, because the mixer goes on repeating even if the voice's source later stops
  // looping or goes away; MustStop then ends it.
  bool looping = false;

  /// A clip that ends by itself is left to finish, since the device runs a little behind the game.
  bool MustStop() const { return voice->stopped || (looping && !voice->IsPlaying()); }
};

}  // namespace

class AudioDevice::Mixer {
 public:
  Mixer() { Mix_AllocateChannels(kChannelCount); }

  void Update() {
    // The order matters: the starts below need the current pause state, and the two steps after
    // this one free the stream and the channels that new voices may take.
    FollowPause();
    FollowStream();
    FollowChannels();
    // Copies of a clip that start together would only add up to one distorted copy.
    std::set<std::string> started;
    // Two audible one-shots of one file in the same update share one channel. Voices that are
    // silent now or are no one-shots are never dropped, as they can become audible or be stopped
    // separately.
    for (const auto& voice : Audio::Current().TakeNewVoices()) {
      if (voice->sound.music && !streamSlot_.voice) {
        StartStream(voice);
      } else if (!voice->oneShot || voice->Level() == 0 || started.insert(voice->sound.file).second) {
        StartOnChannel(voice);
      }
    }
  }

 private:
  void FollowPause() {
    // Acts only when the state has changed since the last update.
    if (std::exchange(paused_, Application::Current().paused) == Application::Current().paused) return;
    paused_ ? Mix_Pause(kAllChannels) : Mix_Resume(kAllChannels);
    paused_ ? Mix_PauseMusic() : Mix_ResumeMusic();
  }

  void FollowStream() {
    if (!streamSlot_.voice) return;
    if (streamSlot_.MustStop() || !Mix_PlayingMusic()) {
      // Freeing the music also halts it, so the stream is ready for another piece.
      stream_.reset();
      streamSlot_ = {};
    } else {
      Mix_VolumeMusic(MixVolume(*streamSlot_.voice));
    }
  }

  void FollowChannels() {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      Slot& slot = channels_[channel];
      if (!slot.voice) continue;
      if (slot.MustStop() || !Mix_Playing(channel)) {
        // Halted before the slot is cleared, since an empty slot marks the channel as free.
        Mix_HaltChannel(channel);
        slot = {};
      } else {
        Mix_Volume(channel, MixVolume(*slot.voice));
      }
    }
  }

  void StartStream(const std::shared_ptr<Voice>& voice) {
    stream_.reset(Mix_LoadMUS((Paths::Current().data / voice->sound.file).c_str()));
    // The slot stays empty here, so the next music voice can still use the stream.
    if (!stream_) return ReportMissing("sound file", voice->sound.file);
    streamSlot_ = {voice, voice->Loops()};
    Mix_VolumeMusic(MixVolume(*voice));
    Mix_PlayMusic(stream_.get(), streamSlot_.looping ? kForever : 0);
    // Something started during a pause must be held too, because FollowPause acts only on a
    // change.
    if (paused_) Mix_PauseMusic();
  }

  void StartOnChannel(const std::shared_ptr<Voice>& voice) {
    // An empty voice marks a free channel. With all of them taken the sound is not heard, though
    // its voice runs on in Audio.
    const auto slot = std::ranges::find(channels_, nullptr, &Slot::voice);
    Mix_Chunk* chunk = Load(voice->sound.file);
    if (slot == channels_.end() || !chunk) return;
    const auto channel = static_cast<int>(slot - channels_.begin());
    *slot = {voice, voice->Loops()};
    Mix_Volume(channel, MixVolume(*voice));
    Mix_PlayChannel(channel, chunk, slot->looping ? kForever : 0);
    if (paused_) Mix_Pause(channel);
  }

  Mix_Chunk* Load(const std::string& file) {
    const auto [entry, isNew] = chunks_.try_emplace(file);
    // A file that fails to load keeps its empty entry, so the disk is tried only once for each
    // name.
    if (isNew) entry->second.reset(Mix_LoadWAV((Paths::Current().data / file).c_str()));
    if (!entry->second) ReportMissing("sound file", file);
    return entry->second.get();
  }

  StringMap<Chunk> chunks_;
  std::array<Slot, kChannelCount> channels_;
  /// SDL_mixer streams one piece at a time; a second one is loaded whole, like an effect.
  Stream stream_;
  Slot streamSlot_;
  bool paused_ = false;
};

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("No sound: {0}", SDL_GetError());
  } else if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kStereo, kBufferFrames) != 0) {
    Log::Info("No sound: {0}", Mix_GetError());
    // Undone here because the destructor returns early when there is no mixer.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    mixer_ = std::make_unique<Mixer>();
  }
}

AudioDevice::~AudioDevice() {
  if (!mixer_) return;
  // The chunks and the music must be freed while SDL_mixer is still open.
  mixer_.reset();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Update() {
  if (mixer_) mixer_->Update();
}

}  // namespace engine
