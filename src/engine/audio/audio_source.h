#pragma once

#include <memory>
#include <vector>

#include "engine/audio/sound_ref.h"
#include "engine/scene/component.h"

namespace engine {

struct Voice;

/// Plays its own clip and any number of one-shots over it, in real time. It is silent while it is not active, and
/// stops when it is deactivated.
class AudioSource : public Component {
  COMPONENT(AudioSource, Component)

  SoundRef clip;
  /// `volume` and `mute` also act on what is playing already; a muted sound runs on unheard.
  float volume = 1;
  bool mute = false;
  /// For its own clip; one-shots never loop.
  bool loop = false;
  bool playOnActivate = false;

  /// Starts `clip` from its beginning.
  void Play();
  void PlayOneShot(const SoundRef& sound, float volumeScale = 1);
  /// Stops the one-shots too.
  void Stop();
  /// Whether its clip or a one-shot is still sounding.
  bool IsPlaying() const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Start(const SoundRef& sound, float volumeScale, bool oneShot);

  std::vector<std::shared_ptr<Voice>> voices_;
};

}  // namespace engine
