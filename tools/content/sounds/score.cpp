/*
 * Turns one clip of a score file into a checked Score, where a bad value fails at its own place in
 * the file. Each mapping is read through a Fields object that notes the keys asked for, so
 * RejectOthers has to follow the last read. The arrangement is read first, because the notes of
 * the tracks, the pitch of the tones and the default length of a loop depend on it.
 */
#include "content/sounds/score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/sounds/notation.h"
#include "engine/base/format.h"

namespace content::sounds {
namespace {

using engine::Value;

// Both ends are allowed values.
struct Range {
  double low;
  double high;
};
constexpr Range kTime{0, 120};
constexpr Range kDuration{0.005, 120};
constexpr Range kAudible{20, 16000};
constexpr Range kSemitones{-48, 48};
constexpr Range kDecibels{-40, 12};
constexpr Range kFraction{0, 1};

const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                            {"triangle", Wave::Triangle},
                                            {"square", Wave::Square},
                                            {"saw", Wave::Saw},
                                            {"noise", Wave::Noise}};
const std::map<std::string, FilterKind> kFilters = {
    {"low", FilterKind::Low}, {"band", FilterKind::Band}, {"high", FilterKind::High}};

double ToNumber(const Value& value, const std::string& key, Range range) {
  // Asks whether the value is inside the range and negates that, so NaN, which fails both
  // comparisons, is refused too.
  if (!value.IsNumber() || !(value.AsReal() >= range.low && value.AsReal() <= range.high)) {
    value.Fail(engine::Format("'{0}' must be a number from {1} to {2}", key, range.low, range.high));
  }
  return value.AsReal();
}

/// Reads the fields of one mapping, and remembers which were asked for so that a misspelt one is caught.
class Fields {
 public:
  explicit Fields(const Value& node) : node_(node) {
    if (!node.IsMap()) node.Fail("expected fields, as in {name: value}");
  }

  const Value* Get(const std::string& key) {
    // Noted even when the key is absent, which does no harm: RejectOthers looks only at keys the
    // mapping has.
    known_.insert(key);
    return node_.Find(key);
  }

  double Number(const std::string& key, double fallback, Range range) {
    // The fallback is returned without a range check, so a caller can pass one outside the range
    // to mean "not given".
    return Get(key) ? ToNumber(node_[key], key, range) : fallback;
  }

  int Whole(const std::string& key, int fallback, Range range) {
    const double value = Number(key, fallback, range);
    // 2.0 passes and 2.5 does not, so the cast below never drops a fraction.
    if (value != std::floor(value)) Fail(key, "'" + key + "' must be a whole number");
    return static_cast<int>(value);
  }

  bool Flag(const std::string& key) { return Get(key) && node_[key].AsBool(); }

  std::string Text(const std::string& key, const std::string& fallback = "") {
    return Get(key) ? node_[key].AsText() : fallback;
  }

  // A single value counts as a list of one.
  std::vector<Value> List(const std::string& key) {
    // An absent key and an empty list both give an empty result. A caller that must tell them
    // apart asks Get first, as ReadFilter does.
    if (!Get(key)) return {};
    return node_[key].IsList() ? node_[key].items() : std::vector<Value>(1, node_[key]);
  }

  // Runs a reader of the notation and pins its complaint to the field.
  template <class Reader>
  auto Checked(const std::string& key, Reader reader) {
    // Only std::invalid_argument is turned into a complaint about the field; other exceptions pass
    // through as they are.
    try {
      return reader();
    } catch (const std::invalid_argument& error) {
      Fail(key, error.what());
    }
  }

  // Blames the value of the field if there is one, else the whole mapping, as for a tone that
  // lacks its 'pitch'.
  [[noreturn]] void Fail(const std::string& key, const std::string& message) const {
    (node_.Find(key) ? node_[key] : node_).Fail(message);
  }

  void RejectOthers() const {
    for (const auto& [key, value] : node_.members()) {
      if (!known_.contains(key)) value.Fail("unknown field '" + key + "'");
    }
  }

 private:
  // A reference, so the node has to outlive this object.
  const Value& node_;
  std::set<std::string> known_;
};

Placement ReadPlacement(Fields& fields) {
  return {fields.Number("gain", 0, kDecibels), fields.Number("pan", 0, {-1, 1})};
}

Track ReadTrack(const Value& node, const Arrangement& arrangement) {
  Fields fields(node);
  Track track;
  track.origin = node.origin();
  track.instrument = fields.Checked("play", [&] { return ReadInstrument(fields.Text("play")); });
  track.placement = ReadPlacement(fields);
  Phrase phrase;
  // Taken from the instrument, which therefore has to be read before the phrase is performed.
  phrase.drums = track.instrument.drums;
  phrase.notes = fields.Text("notes");
  phrase.bars = fields.Text("bars");
  phrase.grid = fields.Number("grid", phrase.grid, {1, 32});
  phrase.octave = fields.Whole("octave", phrase.octave, {0, 8});
  phrase.transpose = fields.Whole("transpose", 0, kSemitones);
  phrase.at = fields.Number("at", 0, kTime);
  phrase.hold = fields.Number("hold", phrase.hold, {0.1, 32});
  phrase.strum = fields.Number("strum", 0, kFraction);
  // Comes before Perform, so a misspelt field is reported ahead of any complaint about the notes.
  fields.RejectOthers();
  track.notes = fields.Checked("notes", [&] { return Perform(phrase, arrangement); });
  return track;
}

/// Frequencies, each in hertz or as a note name.
std::vector<double> ReadSweep(Fields& fields, const std::string& key, int transpose) {
  constexpr int kConcertKey = 69;
  constexpr double kConcertHertz = 440;
  std::vector<double> sweep;
  for (const Value& point : fields.List(key)) {
    const auto note = KeyOfNote(point.AsText());
    // Key 69 is 440 Hz and 12 keys make an octave, so key 57 gives 440 * 2^(-12/12) = 220 Hz. Text
    // that is not a note name has to be a number in hertz.
    const double hertz =
        note ? kConcertHertz * std::exp2((*note - kConcertKey) / 12.0) : ToNumber(point, key, kAudible);
    // Transposing applies to both spellings: 440 with a transpose of 12 becomes 880.
    sweep.push_back(hertz * std::exp2(transpose / 12.0));
  }
  return sweep;
}

Wobble ReadWobble(Fields& fields, const std::string& key, Range depth) {
  const auto values = fields.List(key);
  // Without the field both rate and depth stay 0.
  if (values.empty()) return {};
  if (values.size() != 2) fields.Fail(key, "'" + key + "' must be [times a second, depth]");
  return {ToNumber(values[0], key, {0.01, 500}), ToNumber(values[1], key, depth)};
}

void ReadFilter(Fields& fields, Tone& tone) {
  // Goes through all the kinds even after a match, which finds a second filter and makes every
  // filter key known to RejectOthers. The map is in alphabetical order, so for a tone with both
  // 'low' and 'band' the complaint lands on 'low'.
  for (const auto& [key, kind] : kFilters) {
    if (!fields.Get(key)) continue;
    if (tone.filter != FilterKind::None) fields.Fail(key, "a tone has one filter at most");
    tone.filter = kind;
    // Cutoffs are not transposed with the arrangement, unlike pitches.
    tone.cutoff = ReadSweep(fields, key, 0);
    if (tone.cutoff.empty()) fields.Fail(key, "'" + key + "' needs a frequency");
  }
  // Read with or without a filter, so a lone 'resonance' is accepted as a known field.
  tone.resonance = fields.Number("resonance", 1, {0.5, 40});
}

Tone ReadTone(const Value& node, int transpose, double throat) {
  Fields fields(node);
  Tone tone;
  tone.origin = node.origin();
  tone.vowels = fields.Text("say");
  // A tone without vowels passes, as there is no character to object to.
  if (tone.vowels.find_first_not_of("aeioum") != std::string::npos) fields.Fail("say", "'say' takes a, e, i, o, u, m");
  tone.throat = throat;
  // A tone that says vowels starts from a saw unless told otherwise, and its default attack below
  // is 0.02 s in place of 0.002 s.
  const std::string wave = fields.Text("wave", tone.vowels.empty() ? "sine" : "saw");
  if (!kWaves.contains(wave)) fields.Fail("wave", "unknown wave '" + wave + "'");
  tone.wave = kWaves.at(wave);
  tone.placement = ReadPlacement(fields);
  for (const Value& start : fields.List("at")) tone.starts.push_back(ToNumber(start, "at", kTime));
  // Without 'at' the tone sounds once, at the start of the clip.
  if (tone.starts.empty()) tone.starts = {0};
  tone.rise = fields.Number("rise", 0, kSemitones);
  tone.seconds = fields.Number("length", 0.1, kDuration);
  tone.attack = fields.Number("attack", tone.vowels.empty() ? 0.002 : 0.02, {0.0005, kTime.high});
  tone.decay = fields.Number("decay", 0, kTime);
  tone.pitch = ReadSweep(fields, "pitch", transpose);
  ReadFilter(fields, tone);
  tone.vibrato = ReadWobble(fields, "vibrato", {0, 24});
  tone.tremolo = ReadWobble(fields, "tremolo", kFraction);
  fields.RejectOthers();
  // The two sides differ in exactly the two wrong cases: a pitched wave with no pitch, and noise
  // with one.
  if (tone.pitch.empty() != (tone.wave == Wave::Noise)) fields.Fail("pitch", "every wave but noise has a 'pitch'");
  return tone;
}

Arrangement ReadArrangement(Fields& fields) {
  Arrangement arrangement;
  arrangement.tempo = fields.Number("tempo", arrangement.tempo, {30, 300});
  arrangement.meter = fields.Whole("meter", arrangement.meter, {1, 12});
  arrangement.swing = fields.Number("swing", 0, {0, 0.5});
  arrangement.transpose = fields.Whole("transpose", 0, kSemitones);
  arrangement.chords = fields.Checked("chords", [&] { return ReadChords(fields.Text("chords")); });
  // One entry of the chord list stands for one bar; the default length of a loop is worked out
  // from this count.
  arrangement.bars = static_cast<int>(arrangement.chords.size());
  return arrangement;
}

/// A clip's name becomes a file name.
bool IsPlainName(const std::string& name) {
  // The characters are taken as unsigned because isalnum is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  return !name.empty() &&
         std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '_'; });
}

}  // namespace

Score ReadScore(const std::string& name, const Value& clip) {
  Score score;
  score.name = name;
  score.origin = clip.origin();
  if (!IsPlainName(score.name)) clip.Fail("a clip's name is made of letters, digits, - and _");

  Fields fields(clip);
  const Arrangement arrangement = ReadArrangement(fields);
  score.music = fields.Flag("music");
  score.loop = fields.Flag("loop");
  // The chords set the length of a loop in beats, bars times meter: 4 bars of 4 are 16 beats,
  // which Seconds converts. An explicit 'length' takes precedence.
  const double loopSeconds = score.loop ? arrangement.Seconds(arrangement.bars * arrangement.meter) : 0;
  // 0 lies below kDuration, so it can come only from the fallback and marks a length that was not
  // given.
  score.seconds = fields.Number("length", loopSeconds, kDuration);
  score.gainDb = fields.Number("gain", 0, kDecibels);
  score.reverb = fields.Number("reverb", 0, kFraction);
  const double throat = fields.Number("throat", 1, {0.5, 2.5});
  for (const Value& track : fields.List("tracks")) score.tracks.push_back(ReadTrack(track, arrangement));
  for (const Value& tone : fields.List("tones")) {
    score.tones.push_back(ReadTone(tone, arrangement.transpose, throat));
  }
  fields.RejectOthers();
  if (score.loop && score.seconds == 0) fields.Fail("loop", "a loop needs 'chords' or a 'length'");
  if (score.tracks.empty() && score.tones.empty()) clip.Fail("a clip needs 'tracks' or 'tones'");
  return score;
}

}  // namespace content::sounds
