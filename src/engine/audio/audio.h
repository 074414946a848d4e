#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_ref.h"
#include "engine/scene/ref.h"

namespace engine {

class AudioSource;

/// One playing of a clip. Its life is counted in real time from the clip's length, so the game behaves the same with
/// and without a sound device.
struct Voice {
  SoundInfo sound;
  /// Empty for a sound that belongs to nobody.
  Ref<const AudioSource> source;
  float volume = 1;
  bool oneShot = true;
  bool stopped = false;
  double endsAt = 0;

  bool Loops() const;
  bool IsPlaying() const;
  /// Its own volume under its source's volume and mute switch.
  float Level() const;
};

/// All that sounds in this run. An `AudioDevice`, if there is one, makes it heard.
class Audio {
 public:
  static Audio& Current();

  /// Starts a voice, or answers null when there is no such clip.
  std::shared_ptr<Voice> Play(const SoundRef& clip, Voice voice = {});
  /// For the device: the voices that were started since the last call and have not ended.
  std::vector<std::shared_ptr<Voice>> TakeNewVoices();

  /// For tests and tools: the names of the latest clips that were started audibly, oldest first.
  std::vector<std::string> History() const { return {history_.begin(), history_.end()}; }
  void ClearHistory() { history_.clear(); }

  /// The volume of every `ClickSound`.
  float clickVolume = 1;

 private:
  std::vector<std::shared_ptr<Voice>> newVoices_;
  std::deque<std::string> history_;
};

}  // namespace engine
