/*
 * Starts voices in Audio on behalf of an object and keeps a share of each, so that it can stop
 * them later. Voices point back to this source, which is how its volume, mute and loop act on
 * running sounds.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/scene/register.h"

namespace engine {

REGISTER_COMPONENT(AudioSource, FIELDS(clip, volume, mute, loop, playOnActivate), OPERATIONS(Play, Stop));

void AudioSource::Play() {
  // One-shots are left to play on.
  for (const auto& voice : voices_) voice->stopped |= !voice->oneShot;
  Start(clip, 1, /*oneShot=*/false);
}

void AudioSource::PlayOneShot(const SoundRef& sound, float volumeScale) { Start(sound, volumeScale, /*oneShot=*/true); }

void AudioSource::Stop() {
  // Marked before they are dropped, since the device shares the voices and would otherwise let
  // them sound on.
  for (const auto& voice : voices_) voice->stopped = true;
  voices_.clear();
}

bool AudioSource::IsPlaying() const { return std::ranges::any_of(voices_, &Voice::IsPlaying); }

void AudioSource::OnActivate() {
  if (playOnActivate) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

void AudioSource::Start(const SoundRef& sound, float volumeScale, bool oneShot) {
  if (!IsActiveAndEnabled()) return;
  std::erase_if(voices_, [](const auto& voice) { return !voice->IsPlaying(); });
  auto voice = Audio::Current().Play(sound, {.sound = {}, .source = this, .volume = volumeScale, .oneShot = oneShot});
  if (voice) voices_.push_back(std::move(voice));
}

}  // namespace engine
