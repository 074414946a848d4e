/*
 * Keeps the voices of the run and decides by the real-time clock when each has ended. Play queues
 * a voice and shares it with the caller, so a later change to it also reaches whoever took it from
 * the queue.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_source.h"
#include "engine/base/run_local.h"
#include "engine/base/time.h"

namespace engine {
namespace {

constexpr size_t kHistoryLimit = 1024;

bool HasEnded(const std::shared_ptr<Voice>& voice) { return !voice->IsPlaying(); }

}  // namespace

// Read from the source each time: once its loop is switched off, the voice ends as soon as endsAt
// has passed.
bool Voice::Loops() const { return !oneShot && source && source->loop; }

bool Voice::IsPlaying() const { return !stopped && (Loops() || Time::RealNow() < endsAt); }

float Voice::Level() const {
  if (!source) return volume;
  return source->mute ? 0 : volume * source->volume;
}

Audio& Audio::Current() {
  static RunLocal<Audio> audio;
  return *audio;
}

std::shared_ptr<Voice> Audio::Play(const SoundRef& clip, Voice voice) {
  const SoundInfo* sound = clip.Find();
  if (!sound) return nullptr;
  voice.sound = *sound;
  voice.endsAt = Time::RealNow() + sound->seconds;
  // A muted voice still starts, but leaves no entry.
  if (voice.Level() > 0) history_.push_back(clip.name);
  if (history_.size() > kHistoryLimit) history_.pop_front();
  std::erase_if(newVoices_, HasEnded);  // Without a device nobody takes them.
  return newVoices_.emplace_back(std::make_shared<Voice>(std::move(voice)));
}

std::vector<std::shared_ptr<Voice>> Audio::TakeNewVoices() {
  std::erase_if(newVoices_, HasEnded);
  return std::exchange(newVoices_, {});
}

}  // namespace engine
