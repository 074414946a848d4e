/*
 * Synthesises a tone sample by sample. PlayTone adds one stroke per start time, and AddStroke runs
 * each sample through the same chain: a waveform from WaveAt, the vowels of Mouth if there are
 * any, an optional Filter, and then Envelope. The phase and the filters' memory carry over from
 * sample to sample within a stroke and start afresh with the next, while the noise source is
 * shared by all strokes of a tone.
 */
#include "content/sounds/oscillator.h"

#include <algorithm>
#include <array>
#include <map>
#include <numbers>
#include <random>

namespace content::sounds {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kHighestHertz = 0.45 * kSampleRate;
constexpr double kReleasePart = 0.3;  // every tone fades over its last part, so that none ends in a click

using Formants = std::array<double, 3>;
const std::map<char, Formants> kVowels = {{'a', {800, 1250, 2800}}, {'e', {500, 1950, 2700}}, {'i', {320, 2400, 3100}},
                                          {'o', {480, 850, 2700}},  {'u', {340, 720, 2500}},  {'m', {260, 400, 1800}}};
constexpr Formants kFormantLevels = {1, 0.6, 0.2};
constexpr double kFormantSharpness = 5;

/// The value of a sweep at `progress` (0 to 1). It glides by equal musical intervals.
double Sweep(const std::vector<double>& points, double progress) {
  // Needs at least one point, and points above 0. With 200, 400 and 800 at a progress of 0.75, the
  // place is 1.5, so the result is 400 * 2^0.5, about 566. A single point gives a constant.
  const double place = progress * static_cast<double>(points.size() - 1);
  const auto index = static_cast<size_t>(place);
  if (index + 1 >= points.size()) return points.back();
  return points[index] * std::pow(points[index + 1] / points[index], place - std::floor(place));
}

/// A state-variable filter, which stays stable while its cutoff moves.
class Filter {
 public:
  double Run(double input, FilterKind kind, double cutoff, double resonance) {
    // The cutoff is capped because the tangent grows without bound towards half the sample rate.
    const double g = std::tan(std::numbers::pi * std::min(cutoff, kHighestHertz) / kSampleRate);
    const double damping = 1 / resonance;
    const double band = (bandState_ + g * (input - lowState_)) / (1 + g * (g + damping));
    const double low = lowState_ + g * band;
    bandState_ = 2 * band - bandState_;
    lowState_ = 2 * low - lowState_;
    if (kind == FilterKind::Low) return low;
    // Multiplying by `damping` brings the band's peak back to a gain of 1, whatever the resonance.
    return kind == FilterKind::Band ? band * damping : input - damping * band - low;
  }

 private:
  double bandState_ = 0;
  double lowState_ = 0;
};

/// Shapes a buzz into vowels that glide into one another.
class Mouth {
 public:
  explicit Mouth(const Tone& tone) {
    for (const char vowel : tone.vowels) {
      // Each formant gets its own sweep with one point per vowel: "ai" with a throat of 1 gives
      // 800 to 320, 1250 to 2400 and 2800 to 3100. A letter that is not in the table makes `at`
      // throw.
      for (size_t i = 0; i < sweeps_.size(); ++i) sweeps_[i].push_back(kVowels.at(vowel)[i] * tone.throat);
    }
  }

  double Run(double input, double progress) {
    double output = 0;
    for (size_t i = 0; i < sweeps_.size(); ++i) {
      const double formant = Sweep(sweeps_[i], progress);
      output += kFormantLevels[i] * filters_[i].Run(input, FilterKind::Band, formant, kFormantSharpness);
    }
    return output;
  }

 private:
  std::array<std::vector<double>, kFormantLevels.size()> sweeps_;
  std::array<Filter, kFormantLevels.size()> filters_;
};

/// A sawtooth with its jump rounded off, which keeps high notes free of aliasing.
double Saw(double phase, double step) {
  const double ramp = 2 * phase - 1;
  // Within one step of the jump, the correction bends both sides towards 0, where they meet. A
  // step of 0 takes neither branch, so it is never a divisor.
  if (phase < step) return ramp + std::pow(1 - phase / step, 2);
  if (phase > 1 - step) return ramp - std::pow(1 - (1 - phase) / step, 2);
  return ramp;
}

double WaveAt(Wave wave, double phase, double step, std::minstd_rand& noise) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTurn * phase);
    case Wave::Triangle: return 1 - 4 * std::abs(phase - 0.5);
    // The slopes of two saws half a turn apart cancel out and leave a square: at phase 0.25 the
    // result is -0.5 - 0.5 = -1.
    case Wave::Square: return Saw(phase, step) - Saw(std::fmod(phase + 0.5, 1), step);
    case Wave::Saw: return Saw(phase, step);
    case Wave::Noise: return 2 * static_cast<double>(noise()) / std::minstd_rand::max() - 1;
  }
  return 0;
}

double Envelope(const Tone& tone, double time) {
  const double attack = std::min(time / tone.attack, 1.0);
  const double decay = tone.decay > 0 ? std::exp(-std::max(time - tone.attack, 0.0) / tone.decay) : 1;
  // For a tone of 1 second this factor stays at 1 until 0.7 seconds and is down to 0.5 at 0.85.
  const double release = std::min((1 - time / tone.seconds) / kReleasePart, 1.0);
  const double tremolo = 1 - tone.tremolo.depth * (1 - std::cos(kTurn * tone.tremolo.hertz * time)) / 2;
  return attack * decay * release * tremolo;
}

void AddStroke(const Tone& tone, double start, double semitones, std::minstd_rand& noise, Samples& samples) {
  const size_t first = FramesIn(start);
  const size_t count = FramesIn(tone.seconds);
  samples.resize(std::max(samples.size(), first + count));
  const double shift = std::exp2(semitones / 12);
  Mouth mouth(tone);
  Filter filter;
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) / kSampleRate;
    const double progress = time / tone.seconds;
    double step = 0;
    if (!tone.pitch.empty()) {
      const double vibrato = std::exp2(tone.vibrato.depth * std::sin(kTurn * tone.vibrato.hertz * time) / 12);
      step = std::min(Sweep(tone.pitch, progress) * shift * vibrato, kHighestHertz) / kSampleRate;
    }
    double value = WaveAt(tone.wave, phase, step, noise);
    // The phase is added up step by step rather than computed from the time, so a gliding pitch
    // leaves no jumps in the wave.
    phase = std::fmod(phase + step, 1);
    if (!tone.vowels.empty()) value = mouth.Run(value, progress);
    if (tone.filter != FilterKind::None) {
      value = filter.Run(value, tone.filter, Sweep(tone.cutoff, progress) * shift, tone.resonance);
    }
    const auto sample = static_cast<float>(value * Envelope(tone, time));
    samples[first + i].left += sample;
    samples[first + i].right += sample;
  }
}

}  // namespace

Samples PlayTone(const Tone& tone) {
  Samples samples;
  std::minstd_rand noise;  // always the same seed: a score gives the same file on every build
  double semitones = 0;
  for (const double start : tone.starts) {
    AddStroke(tone, start, semitones, noise, samples);
    // The rise builds up in the order of the list: a rise of 2 over three starts gives shifts of
    // 0, 2 and 4 semitones.
    semitones += tone.rise;
  }
  return samples;
}

}  // namespace content::sounds
