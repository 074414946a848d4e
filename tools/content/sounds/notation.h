#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/sounds/score.h"

/// The words of a score: note, chord, drum and instrument names. Mistakes throw std::invalid_argument.
namespace content::sounds {

struct Chord {
  int root = 0;                // semitones above C
  std::vector<int> intervals;  // root, third, fifth and perhaps a seventh
};

/// What all the tracks of a clip share.
struct Arrangement {
  double tempo = 120;
  int meter = 4;
  int bars = 0;
  double swing = 0;
  int transpose = 0;
  std::vector<std::vector<Chord>> chords;  // for each bar, the chords that share it evenly

  double Seconds(double beats) const { return beats * 60 / tempo; }
};

/// A track as it is written.
struct Phrase {
  std::string notes;
  std::string bars;  // "1-8 17-24": the notes repeat to fill each range; empty: the whole piece
  bool drums = false;
  double grid = 2;  // steps to a beat
  int octave = 4;   // of the chord tones
  int transpose = 0;
  double at = 0;
  double hold = 0.9;  // the part of its steps for which a note is held
  double strum = 0;   // seconds between the notes of a chord
};

std::optional<int> KeyOfNote(std::string_view name);
Instrument ReadInstrument(const std::string& name);
std::vector<std::vector<Chord>> ReadChords(const std::string& text);
std::vector<Note> Perform(const Phrase& phrase, const Arrangement& arrangement);

}  // namespace content::sounds
