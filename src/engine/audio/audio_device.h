#pragma once

#include <memory>

namespace engine {

/// The loudspeakers. The real window's main loop owns one and calls `Update` after each frame; without one, or on a
/// machine that has no sound, the game plays silently.
class AudioDevice {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return mixer_ != nullptr; }
  /// Brings what is heard in line with the voices of `Audio`. All is held while the application is paused.
  void Update();

 private:
  class Mixer;
  std::unique_ptr<Mixer> mixer_;
};

}  // namespace engine
