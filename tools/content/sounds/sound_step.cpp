/*
 * Compiles the score files into sound files and an index of them. Clips are read one after
 * another, which lets a repeated name be caught, and are then rendered in parallel with one shared
 * Sampler. Rendered clips are cached, so an unchanged score is not played again.
 */
#include "content/sounds/sound_step.h"

#include "content/sounds/mixdown.h"
#include "content/sounds/sound_file.h"
#include "engine/audio/sound_ref.h"

namespace content::sounds {
namespace {

/// Raise this with every change to how a score sounds, so that cached clips are made again.
constexpr std::string_view kCacheVersion = "sound 1 ";

struct Clip {
  Score score;
  std::string cacheKey;
};

std::vector<Clip> ReadClips(Build& build) {
  std::vector<Clip> clips;
  for (const fs::path& file : build.Files("sounds", ".yaml")) {
    Value scores;
    build.Try([&] { scores = LoadYaml(file); });
    for (const Value::Member& entry : scores.members()) {
      // Tried entry by entry, so one bad clip does not hide the errors of the next.
      build.Try([&] {
        if (build.Has("sound", entry.key)) entry.value.Fail("there already is a clip '" + entry.key + "'");
        // Declared before the score is read, so a clip with a mistake in it still counts as
        // existing.
        build.Declare("sound", entry.key);
        // The name is not part of the key, so a renamed clip is still found in the cache.
        clips.push_back({ReadScore(entry.key, entry.value), std::string(kCacheVersion) + DumpJson(entry.value)});
      });
    }
  }
  return clips;
}

engine::SoundInfo CompileClip(const Clip& clip, Sampler& sampler, Build& build) {
  // What is cached is a line with the number of frames, then the file.
  const std::string cached = build.Cached(clip.cacheKey, [&] {
    const Samples samples = MixDown(clip.score, sampler);
    return std::to_string(samples.size()) + '\n' + (clip.score.music ? EncodeOgg(samples) : EncodeWav(samples));
  });
  // The first newline ends the count; later ones belong to the file. A count of 88200 means 2
  // seconds.
  const size_t lineEnd = cached.find('\n');
  const engine::SoundInfo info{.file = "sounds/" + clip.score.name + (clip.score.music ? ".ogg" : ".wav"),
                               .seconds = std::stof(cached.substr(0, lineEnd)) / kSampleRate,
                               .music = clip.score.music};
  build.Write(info.file, std::string_view(cached).substr(lineEnd + 1));
  return info;
}

const Step kSounds("sounds", Phase::Assets, CompileSounds);

}  // namespace

void CompileSounds(Build& build) {
  const std::vector<Clip> clips = ReadClips(build);
  // Sized beforehand, so the workers write to separate elements and need no lock.
  std::vector<engine::SoundInfo> compiled(clips.size());
  Sampler sampler;
  build.ForEach(clips.size(), [&](size_t i) { compiled[i] = CompileClip(clips[i], sampler, build); });

  engine::SoundIndex index;
  for (size_t i = 0; i < clips.size(); ++i) index[clips[i].score.name] = compiled[i];
  build.Write(engine::kSoundIndexFile, engine::ToJson(index));
}

}  // namespace content::sounds
