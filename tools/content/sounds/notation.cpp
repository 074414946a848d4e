/*
 * Reads the text notation of a score and turns it into timed notes. Perform drives the work:
 * ReadEvents splits a phrase into events measured in steps, ReadRanges says which stretches of the
 * piece the phrase fills, and KeysOf turns the names in each event into key numbers, asking
 * ChordAt for the chord at that step. Steps become seconds only at the end, so bars and repeats
 * are counted in whole numbers. Events hold views into the phrase's text, which has to outlive
 * them.
 */
#include "content/sounds/notation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

namespace content::sounds {
namespace {

constexpr int kOctave = 12;
constexpr int kHighestKey = 127;
constexpr int kSoftVelocity = 66;
constexpr int kPlainVelocity = 88;
constexpr int kAccentVelocity = 110;
constexpr int kDownbeatLift = 6;

const std::map<std::string_view, int> kPrograms = {
    {"celesta", 8},      {"glockenspiel", 9},   {"music_box", 10},   {"vibraphone", 11}, {"marimba", 12},
    {"xylophone", 13},   {"bells", 14},         {"accordion", 21},   {"guitar", 24},     {"jazz_guitar", 26},
    {"rock_guitar", 29}, {"bass", 32},          {"tremolo", 44},     {"pizzicato", 45},  {"harp", 46},
    {"timpani", 47},     {"strings", 48},       {"choir", 52},       {"trumpet", 56},    {"trombone", 57},
    {"tuba", 58},        {"muted_trumpet", 59}, {"horn", 60},        {"brass", 61},      {"oboe", 68},
    {"bassoon", 70},     {"clarinet", 71},      {"piccolo", 72},     {"flute", 73},      {"ocarina", 79},
    {"banjo", 105},      {"kalimba", 108},      {"steel_drum", 114}, {"woodblock", 115}, {"taiko", 116}};

const std::map<std::string_view, int> kDrums = {
    {"kick", 36},   {"stick", 37},      {"snare", 38},  {"clap", 39},     {"hat", 42},   {"tom", 45},
    {"crash", 49},  {"tambourine", 54}, {"splash", 55}, {"bongo", 60},    {"conga", 63}, {"shaker", 70},
    {"claves", 75}, {"tick", 76},       {"tock", 77},   {"triangle", 81}, {"jingle", 83}};

const std::map<std::string_view, std::vector<int>> kChordKinds = {{"", {0, 4, 7}},         {"m", {0, 3, 7}},
                                                                  {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
                                                                  {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}}};

/// A tone of the current chord: which of its intervals, and how many octaves away.
struct Degree {
  // An index into `Chord::intervals`. The table below goes no higher than 2, and every kind of
  // chord above has at least three intervals, so the lookup stays in range.
  size_t interval;
  int octaves;
};
const std::map<std::string_view, Degree> kDegrees = {{"-5", {2, -1}}, {"1", {0, 0}},  {"3", {1, 0}}, {"5", {2, 0}},
                                                     {"8", {0, 1}},   {"10", {1, 1}}, {"12", {2, 1}}};

/// One word of a phrase: what sounds (nothing for a rest), from which step and for how many.
struct Event {
  std::vector<std::string_view> names;
  int step = 0;
  int steps = 1;
  int velocity = kPlainVelocity;
};

[[noreturn]] void Reject(std::string_view what, std::string_view word) {
  throw std::invalid_argument(std::string(what) + " '" + std::string(word) + "'");
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> words;
  for (size_t from = text.find_first_not_of(separators); from != text.npos;) {
    const size_t to = text.find_first_of(separators, from);
    words.push_back(text.substr(from, to - from));
    from = text.find_first_not_of(separators, to);
  }
  return words;
}

int ReadCount(std::string_view text) {
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 1) Reject("not a positive count:", text);
  return count;
}

/// Takes "C", "F#" or "Bb" off the front of the text and answers its semitones above C.
std::optional<int> TakePitchClass(std::string_view& text) {
  // The position of a letter in this string is its number of semitones: C is at 0, E at 4, F at 5
  // and B at 11. The gaps are spaces, which is why a space in the text is turned away below.
  constexpr std::string_view kLetters = "C D EF G A B";
  const size_t letter = text.empty() || text[0] == ' ' ? text.npos : kLetters.find(text[0]);
  if (letter == text.npos) return std::nullopt;
  text.remove_prefix(1);
  const int accidental = text.starts_with('#') ? 1 : text.starts_with('b') ? -1 : 0;
  if (accidental != 0) text.remove_prefix(1);
  return static_cast<int>(letter) + accidental;
}

Chord ReadChord(std::string_view name) {
  std::string_view kind = name;
  const auto root = TakePitchClass(kind);
  if (!root || !kChordKinds.contains(kind)) Reject("unknown chord", name);
  // A flat can take the root below 0 and a sharp can take it to 12, so it is wrapped: "Cb" gives
  // 11 and "B#" gives 0.
  return {(*root + kOctave) % kOctave, kChordKinds.at(kind)};
}

Event ReadEvent(std::string_view word, int step) {
  Event event{.names = {}, .step = step};
  // The length is cut off first and the accent second, so "C4+E4!:3" is a loud pair of three
  // steps, while "C4:3!" is rejected because "3!" is no count.
  if (const size_t colon = word.find(':'); colon != word.npos) {
    event.steps = ReadCount(word.substr(colon + 1));
    word = word.substr(0, colon);
  }
  if (word.ends_with('!') || word.ends_with('?')) {
    event.velocity = word.back() == '!' ? kAccentVelocity : kSoftVelocity;
    word.remove_suffix(1);
  }
  if (word != ".") event.names = Split(word, "+");
  return event;
}

std::vector<Event> ReadEvents(std::string_view notes, int stepsPerBar) {
  std::vector<Event> events;
  int step = 0;
  int bar = 0;
  for (const std::string_view word : Split(notes, " \n")) {
    // A bar line checks the bar that it closes. With 8 steps to a bar, a second bar line at step
    // 15 finds 15 - 8 = 7 steps and reports bar 2. Steps after the last bar line are not checked
    // here.
    if (word != "|") {
      events.push_back(ReadEvent(word, step));
      step += events.back().steps;
    } else if (const int steps = step - bar++ * stepsPerBar; steps != stepsPerBar) {
      throw std::invalid_argument("bar " + std::to_string(bar) + " has " + std::to_string(steps) + " steps, not " +
                                  std::to_string(stepsPerBar));
    }
  }
  if (events.empty()) throw std::invalid_argument("a track needs notes");
  return events;
}

/// The stretches that the phrase fills, each from its first step to the one after its last.
std::vector<std::pair<int, int>> ReadRanges(const Phrase& phrase, int bars, int stepsPerBar, int phraseSteps) {
  if (phrase.bars.empty()) return {{0, bars > 0 ? bars * stepsPerBar : phraseSteps}};
  std::vector<std::pair<int, int>> ranges;
  for (const std::string_view range : Split(phrase.bars, " ")) {
    const size_t dash = range.find('-');
    const int first = ReadCount(range.substr(0, dash));
    const int last = dash == range.npos ? first : ReadCount(range.substr(dash + 1));
    if (first > last || last > bars) Reject("the piece has no bars", range);
    // Bars count from 1 and include the last one, while the result counts from 0 and stops before
    // its end: "3-4" with 8 steps to a bar gives 16 to 32.
    ranges.emplace_back((first - 1) * stepsPerBar, last * stepsPerBar);
  }
  return ranges;
}

const Chord& ChordAt(const Arrangement& arrangement, int step, int stepsPerBar) {
  // The chords start over when the piece has more bars than they do. Within a bar, integer
  // division shares out the steps: with 8 steps and 2 chords, steps 0 to 3 get the first and steps
  // 4 to 7 the second.
  const auto& bar = arrangement.chords[step / stepsPerBar % arrangement.chords.size()];
  return bar[step % stepsPerBar * bar.size() / stepsPerBar];
}

/// "x" is the whole chord folded into one octave, so that it moves by small steps from chord to chord.
std::vector<int> KeysOfChord(std::string_view name, const Chord& chord, int octave) {
  const int base = (octave + 1) * kOctave;
  if (name != "x") {
    const Degree degree = kDegrees.at(name);
    return {base + chord.root + chord.intervals[degree.interval] + degree.octaves * kOctave};
  }
  std::vector<int> keys;
  keys.reserve(chord.intervals.size());
  // G major in octave 4 folds to 67, 71 and 62, and sorting makes that 62, 67, 71. The order
  // counts, because Perform strums the keys in the order given.
  for (const int interval : chord.intervals) keys.push_back(base + (chord.root + interval) % kOctave);
  std::ranges::sort(keys);
  return keys;
}

std::vector<int> KeysOf(const Event& event, const Phrase& phrase, const Arrangement& arrangement, int step,
                        int stepsPerBar) {
  std::vector<int> keys;
  for (const std::string_view name : event.names) {
    if (phrase.drums) {
      if (!kDrums.contains(name)) Reject("unknown drum", name);
      keys.push_back(kDrums.at(name));
      continue;
    }
    std::vector<int> written;
    if (const auto key = KeyOfNote(name)) {
      written = {*key};
    } else if (name == "x" || kDegrees.contains(name)) {
      if (arrangement.chords.empty()) Reject("the clip has no chords for", name);
      written = KeysOfChord(name, ChordAt(arrangement, step, stepsPerBar), phrase.octave);
    } else {
      Reject("unknown note", name);
    }
    for (const int key : written) {
      // The range is checked after both transpositions, since they can push out a note that is in
      // range as written. Drum keys do not get here and are not transposed.
      keys.push_back(key + phrase.transpose + arrangement.transpose);
      if (keys.back() < 0 || keys.back() > kHighestKey) Reject("out of range:", name);
    }
  }
  return keys;
}

/// Swing delays the middle of each beat and leaves the beats in place.
double SwungBeat(double beat, double swing) {
  // The delay grows up to the middle of the beat and shrinks after it: with a swing of 0.3, beat
  // 1.5 moves to 1.65 and beat 1.75 to 1.825, while beat 2 stays.
  const double part = beat - std::floor(beat);
  return beat + swing * std::min(part, 1 - part);
}

}  // namespace

std::optional<int> KeyOfNote(std::string_view name) {
  const auto pitchClass = TakePitchClass(name);
  if (!pitchClass || name.size() != 1 || name[0] < '0' || name[0] > '8') return std::nullopt;
  // "C4" gives (4 + 1) * 12 = 60, and "Cb4" gives 59.
  return (name[0] - '0' + 1) * kOctave + *pitchClass;
}

Instrument ReadInstrument(const std::string& name) {
  if (name == "drums") return {.drums = true};
  if (!kPrograms.contains(name)) Reject("unknown instrument", name);
  return {.program = kPrograms.at(name)};
}

std::vector<std::vector<Chord>> ReadChords(const std::string& text) {
  std::vector<std::vector<Chord>> bars;
  for (const std::string_view bar : Split(text, " \n")) {
    auto& chords = bars.emplace_back();
    for (const std::string_view name : Split(bar, ",")) chords.push_back(ReadChord(name));
    if (chords.empty()) Reject("unknown chord", bar);
  }
  return bars;
}

std::vector<Note> Perform(const Phrase& phrase, const Arrangement& arrangement) {
  const int stepsPerBar = static_cast<int>(std::lround(phrase.grid * arrangement.meter));
  const std::vector<Event> events = ReadEvents(phrase.notes, stepsPerBar);
  const int phraseSteps = events.back().step + events.back().steps;
  const auto timeOf = [&](int step) {
    return phrase.at + arrangement.Seconds(SwungBeat(step / phrase.grid, arrangement.swing));
  };

  std::vector<Note> notes;
  for (const auto& [first, end] : ReadRanges(phrase, arrangement.bars, stepsPerBar, phraseSteps)) {
    // Every event lasts at least one step, so `phraseSteps` is never 0 here. A phrase of 16 steps
    // fills 32 by playing twice; one of 12 is rejected.
    if ((end - first) % phraseSteps != 0) {
      throw std::invalid_argument(std::to_string(phraseSteps) + " steps of notes do not fill " +
                                  std::to_string(end - first) + " steps of bars evenly");
    }
    for (int repeat = first; repeat < end; repeat += phraseSteps) {
      for (const Event& event : events) {
        // This step counts from the start of the piece, so a repeated phrase follows the chords of
        // the bars it lands in.
        const int step = repeat + event.step;
        const int velocity = event.velocity + (step % stepsPerBar == 0 ? kDownbeatLift : 0);
        // The length is the distance between two swung times, so it swings too. With a grid of 2,
        // a tempo of 120 and a swing of 0.3, the first step takes 0.65 beats, or 0.325 seconds,
        // before `hold` scales it.
        const double seconds = (timeOf(step + event.steps) - timeOf(step)) * phrase.hold;
        double start = timeOf(step);
        for (const int key : KeysOf(event, phrase, arrangement, step, stepsPerBar)) {
          notes.push_back({start, seconds, key, velocity});
          // Each further key starts later but keeps the full length, so a strummed chord also ends
          // one key at a time.
          start += phrase.strum;
        }
      }
    }
  }
  return notes;
}

}  // namespace content::sounds
