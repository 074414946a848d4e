#pragma once

#include <string>
#include <vector>

#include "engine/base/value.h"

namespace content::sounds {

struct Note {
  double start = 0;  // seconds
  double seconds = 0;
  int key = 0;  // MIDI numbers, like the velocity
  int velocity = 0;
};

/// Where a layer sits in the mix. Layers are levelled first, so equal gains sound about equally loud.
struct Placement {
  double gainDb = 0;
  double pan = 0;
};

/// A General MIDI sound.
struct Instrument {
  int program = 0;
  bool drums = false;
  auto operator<=>(const Instrument&) const = default;
};

/// A layer played by a sampled instrument.
struct Track {
  Instrument instrument;
  Placement placement;
  std::vector<Note> notes;
  std::string origin;  // "file:line"
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { None, Low, Band, High };

struct Wobble {
  double hertz = 0;
  double depth = 0;
};

/// A layer played by the oscillator. Its lists are sweeps: their values are spread evenly over the tone.
struct Tone {
  Wave wave = Wave::Sine;
  Placement placement;
  std::vector<double> starts;  // the tone sounds once at each of these seconds
  double rise = 0;             // semitones added at each repeat
  double seconds = 0;
  double attack = 0;
  double decay = 0;  // seconds to fall to about a third; 0 holds the level
  std::vector<double> pitch;
  FilterKind filter = FilterKind::None;
  std::vector<double> cutoff;
  double resonance = 0;
  Wobble vibrato;
  Wobble tremolo;
  std::string vowels;
  double throat = 1;   // scales the vowels' formants: small creatures have high ones
  std::string origin;  // "file:line"
};

/// One clip of a score file, with all its notes worked out.
struct Score {
  std::string name;
  bool music = false;
  bool loop = false;
  double seconds = 0;  // 0: until the sound has died away
  double gainDb = 0;
  double reverb = 0;
  std::vector<Track> tracks;
  std::vector<Tone> tones;
  std::string origin;  // "file:line"
};

/// Reads one entry of a score file (content/sounds/README.md has the format). Throws `DataError`.
Score ReadScore(const std::string& name, const engine::Value& clip);

}  // namespace content::sounds
