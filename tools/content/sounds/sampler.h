#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "content/sounds/samples.h"
#include "content/sounds/score.h"

namespace content::sounds {

/// Plays tracks on the sound font's instruments, without effects. Several threads may share one.
class Sampler {
 public:
  Sampler();
  ~Sampler();

  /// Throws std::runtime_error when the sound font is not installed.
  Samples Play(const Track& track);

 private:
  class Synth;

  /// Unpacking an instrument's samples is the slow part. FluidSynth shares them between synthesisers for as long as
  /// one has the instrument selected, so an idle one holds on to each.
  std::map<Instrument, std::unique_ptr<Synth>> holders_;
  std::mutex loading_;
};

}  // namespace content::sounds
