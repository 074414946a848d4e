/*
 * Renders a track offline with FluidSynth. The notes become one sorted list of key changes, and
 * the sound is rendered up to the frame of a change before that change is applied, so timing is
 * exact to the frame. Calls run on synthesisers of their own and share just the map of idle
 * holders, which a mutex guards.
 */
#include "content/sounds/sampler.h"

#include <algorithm>
#include <filesystem>

#include <fluidsynth.h>

namespace content::sounds {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
constexpr int kDrumBank = 128;
constexpr int kChannel = 0;
constexpr int kPolyphony = 96;
constexpr double kRingOutSeconds = 2.5;

/// A key going down, or up when the velocity is 0; at one moment the releases come first.
struct KeyChange {
  size_t frame;
  int velocity;
  int key;
  // Compares members in the order they are declared. With velocity below key, the release of a
  // repeated note could sort after its new strike and silence it.
  auto operator<=>(const KeyChange&) const = default;
};

std::vector<KeyChange> KeyChangesOf(const Track& track) {
  std::vector<KeyChange> changes;
  for (const Note& note : track.notes) {
    changes.push_back({FramesIn(note.start), note.velocity, note.key});
    // A drum rings for as long as its sample does.
    if (!track.instrument.drums) changes.push_back({FramesIn(note.start + note.seconds), 0, note.key});
  }
  std::ranges::sort(changes);
  return changes;
}

}  // namespace

class Sampler::Synth {
 public:
  explicit Synth(Instrument instrument) {
    if (!std::filesystem::exists(kSoundFont)) {
      throw std::runtime_error(std::string(kSoundFont) + " is missing: install musescore-general-soundfont-small");
    }
    fluid_settings_setnum(settings_.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings_.get(), "synth.polyphony", kPolyphony);
    fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings_.get(), "synth.lock-memory", 0);
    fluid_settings_setint(settings_.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings_.get(), "synth.chorus.active", 0);
    synth_.reset(new_fluid_synth(settings_.get()));
    // A synthesiser that could not be made counts as a failed load, so the check below throws
    // before the null pointer is used.
    const int font = synth_ ? fluid_synth_sfload(synth_.get(), kSoundFont, 0) : FLUID_FAILED;
    const int bank = instrument.drums ? kDrumBank : 0;
    if (font == FLUID_FAILED ||
        fluid_synth_program_select(synth_.get(), kChannel, font, bank, instrument.program) == FLUID_FAILED) {
      throw std::runtime_error(std::string("cannot load an instrument from ") + kSoundFont);
    }
  }

  void Press(int key, int velocity) { fluid_synth_noteon(synth_.get(), kChannel, key, velocity); }

  // The size of the samples is the clock: the frame counts from the start of the track. For
  // changes at 0 s and 0.5 s the first call adds nothing and the second adds 22050 frames.
  void RenderUpTo(size_t frame, Samples& samples) {
    const size_t first = samples.size();
    if (frame <= first) return;
    samples.resize(frame);
    Frame* out = &samples[first];
    // Both channels go into one buffer, left from float 0 and right from float 1 in steps of 2,
    // which is the layout of Frame.
    fluid_synth_write_float(synth_.get(), static_cast<int>(frame - first), out, 0, 2, out, 1, 2);
  }

 private:
  // Declared before the synthesiser so that it is destroyed after it, as the synthesiser uses
  // these settings while it lives.
  std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings_{new_fluid_settings(),
                                                                                delete_fluid_settings};
  std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth_{nullptr, delete_fluid_synth};
};

Sampler::Sampler() { fluid_set_log_function(FLUID_WARN, nullptr, nullptr); }

Sampler::~Sampler() = default;

Samples Sampler::Play(const Track& track) {
  // A fresh synthesiser for each track keeps the result independent of what was played before.
  std::unique_ptr<Synth> synth;
  {
    const std::scoped_lock lock(loading_);
    auto& holder = holders_[track.instrument];
    // If this throws, the entry stays null and the next call for the instrument tries again.
    if (!holder) holder = std::make_unique<Synth>(track.instrument);
    synth = std::make_unique<Synth>(track.instrument);
  }
  Samples samples;
  for (const KeyChange& change : KeyChangesOf(track)) {
    synth->RenderUpTo(change.frame, samples);
    synth->Press(change.key, change.velocity);
  }
  // The tail starts at the last key change and adds 2.5 * 44100 = 110250 frames.
  synth->RenderUpTo(samples.size() + FramesIn(kRingOutSeconds), samples);
  return samples;
}

}  // namespace content::sounds
