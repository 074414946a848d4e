/*
 * Turns a score into one finished clip. MixDown brings each track and tone to a common loudness
 * through AddLayer and sums them, then adds reverb, then either folds the tail over the start or
 * cuts and fades it, and last scales the whole clip. The order matters: the reverb lengthens the
 * mix, so it has to come before the end is settled, and the final level is measured on what is
 * left after that.
 */
#include "content/sounds/mixdown.h"

#include <algorithm>
#include <array>

#include "content/sounds/oscillator.h"

namespace content::sounds {
namespace {

/// Loudness is the level of the loudest stretch of a given length.
struct Standard {
  double layerWindow;
  double clipWindow;
  double loudnessDb;
};
/// Both leave headroom for a cascade of effects on top of the music.
constexpr Standard kMusic{.layerWindow = 0.4, .clipWindow = 3, .loudnessDb = -25};
constexpr Standard kEffect{.layerWindow = 0.1, .clipWindow = 0.1, .loudnessDb = -19};

constexpr double kSilence = 1e-6;
constexpr double kTailDb = -42;  // below the peak, where a sound counts as over
constexpr double kFadePart = 0.25;
constexpr double kReverbSeconds = 1.5;

double FromDecibels(double decibels) { return std::pow(10, decibels / 20); }

float Height(Frame frame) { return std::max(std::abs(frame.left), std::abs(frame.right)); }

float Peak(const Samples& samples) {
  float peak = 0;
  for (const Frame frame : samples) peak = std::max(peak, Height(frame));
  return peak;
}

// Keeps a running sum of power over the window: each frame adds its own and takes away the one
// that drops out. The divisor stays the full window even for shorter sounds, so a brief click
// measures quieter than the same level held.
double Loudness(const Samples& samples, double windowSeconds) {
  const auto power = [&](size_t i) {
    return (double{samples[i].left} * samples[i].left + double{samples[i].right} * samples[i].right) / 2;
  };
  const size_t window = FramesIn(windowSeconds);
  double sum = 0;
  double most = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    sum += power(i) - (i >= window ? power(i - window) : 0);
    most = std::max(most, sum);
  }
  return std::sqrt(most / static_cast<double>(window));
}

void AddLayer(const Samples& layer, Placement placement, const std::string& origin, const Standard& standard,
              Samples& mix) {
  const double loudness = Loudness(layer, standard.layerWindow);
  if (loudness < kSilence)
    throw engine::DataError(origin + ": this layer is silent; are its notes in the instrument's range?");
  // Dividing by the measured loudness makes `gainDb` count from the same level for every layer,
  // however loud its source is. The squares of the two pan factors add up to 2, which keeps the
  // power steady: pan 0 gives 1 and 1, pan 1 gives 0 and about 1.41.
  const double gain = FromDecibels(placement.gainDb) / loudness;
  const auto left = static_cast<float>(gain * std::sqrt(1 - placement.pan));
  const auto right = static_cast<float>(gain * std::sqrt(1 + placement.pan));
  mix.resize(std::max(mix.size(), layer.size()));
  for (size_t i = 0; i < layer.size(); ++i) {
    mix[i].left += layer[i].left * left;
    mix[i].right += layer[i].right * right;
  }
}

/// Schroeder's reverberator: damped echoes side by side, then all-pass filters that smear them.
std::vector<float> Reverberate(const Samples& dry, size_t spread) {
  constexpr std::array<size_t, 6> kEchoFrames = {1129, 1237, 1361, 1447, 1543, 1637};
  constexpr std::array<size_t, 3> kSmearFrames = {557, 347, 223};
  constexpr float kFeedback = 0.8f;
  constexpr float kDamping = 0.35f;
  constexpr float kSmear = 0.5f;
  constexpr float kInputLevel = 0.15f;

  std::vector<float> wet(dry.size());
  for (const size_t frames : kEchoFrames) {
    std::vector<float> line(frames + spread);
    float damped = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
      // The slot still holds what was written one line length ago, so it is read before it is
      // overwritten. Smoothing it with `damped` makes high frequencies die away sooner, and a
      // feedback below 1 makes the echoes fade.
      float& slot = line[i % line.size()];
      wet[i] += slot;
      damped = std::lerp(slot, damped, kDamping);
      slot = (dry[i].left + dry[i].right) * kInputLevel + damped * kFeedback;
    }
  }
  for (const size_t frames : kSmearFrames) {
    std::vector<float> line(frames + spread);
    for (size_t i = 0; i < wet.size(); ++i) {
      float& slot = line[i % line.size()];
      const float fed = wet[i] + slot * kSmear;
      wet[i] = slot - fed * kSmear;
      slot = fed;
    }
  }
  return wet;
}

void AddRoom(Samples& mix, float amount) {
  constexpr size_t kStereoSpread = 29;
  mix.resize(mix.size() + FramesIn(kReverbSeconds));
  // Both sides are worked out from the dry mix before either is added. The spread makes each delay
  // line of the right side 29 frames longer, so the two sides differ.
  const std::vector<float> left = Reverberate(mix, 0);
  const std::vector<float> right = Reverberate(mix, kStereoSpread);
  for (size_t i = 0; i < mix.size(); ++i) {
    mix[i].left += left[i] * amount;
    mix[i].right += right[i] * amount;
  }
}

/// What rings on past the end is heard over the start, as it would be if the players went round again.
void CloseLoop(Samples& mix, size_t frames) {
  // With 100 frames to keep and 250 in the mix, frames 100 to 199 land on 0 to 99 and frames 200
  // to 249 on 0 to 49.
  for (size_t i = frames; i < mix.size(); ++i) {
    mix[i % frames].left += mix[i].left;
    mix[i % frames].right += mix[i].right;
  }
  mix.resize(frames);
}

void Scale(Frame& frame, float gain) {
  frame.left *= gain;
  frame.right *= gain;
}

size_t AudibleFrames(const Samples& mix) {
  const double floor = Peak(mix) * FromDecibels(kTailDb);
  const auto last = std::find_if(mix.rbegin(), mix.rend(), [&](Frame frame) { return Height(frame) > floor; });
  return static_cast<size_t>(mix.rend() - last);
}

void FadeOutBy(Samples& mix, size_t frames) {
  mix.resize(frames);
  const auto fade = static_cast<size_t>(static_cast<double>(frames) * kFadePart);
  // The last frame is scaled to 0. Of 1000 frames, the fade covers 750 to 999.
  for (size_t i = 0; i < fade; ++i) Scale(mix[frames - 1 - i], static_cast<float>(i) / static_cast<float>(fade));
}

}  // namespace

Samples MixDown(const Score& score, Sampler& sampler) {
  const Standard& standard = score.music ? kMusic : kEffect;
  Samples mix;
  for (const Track& track : score.tracks) AddLayer(sampler.Play(track), track.placement, track.origin, standard, mix);
  for (const Tone& tone : score.tones) AddLayer(PlayTone(tone), tone.placement, tone.origin, standard, mix);
  if (score.reverb > 0) AddRoom(mix, static_cast<float>(score.reverb));

  if (score.loop) {
    CloseLoop(mix, FramesIn(score.seconds));
  } else {
    FadeOutBy(mix, score.seconds > 0 ? FramesIn(score.seconds) : AudibleFrames(mix));
  }

  const double loudness = Loudness(mix, standard.clipWindow);
  if (loudness < kSilence) throw engine::DataError(score.origin + ": the clip ends before its first sound");
  const auto wanted = static_cast<float>(FromDecibels(standard.loudnessDb + score.gainDb) / loudness);
  // The ceiling wins over the wanted loudness: a clip with a peak of 0.4 gets a gain of at most
  // 1.75, even if that leaves it quieter than the standard.
  const float gain = std::min(wanted, kPeakCeiling / Peak(mix));
  for (Frame& frame : mix) Scale(frame, gain);
  return mix;
}

}  // namespace content::sounds
