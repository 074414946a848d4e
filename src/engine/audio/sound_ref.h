#pragma once

#include <string>
#include <string_view>

#include "engine/base/record.h"
#include "engine/base/strings.h"

namespace engine {

/// What the content compiler notes about a clip, so that the game can time it without opening it.
struct SoundInfo {
  /// Below the data folder.
  std::string file;
  float seconds = 0;
  /// Long and compressed, so better streamed than loaded.
  bool music = false;
  RECORD(SoundInfo, file, seconds, music);
};

using SoundIndex = StringMap<SoundInfo>;
inline constexpr std::string_view kSoundIndexFile = "sounds/index.json";

/// A field that names a clip of content/sounds.
struct SoundRef {
  SoundRef() = default;
  explicit SoundRef(std::string_view clipName) : name(clipName) {}

  std::string name;

  explicit operator bool() const { return !name.empty(); }
  bool operator==(const SoundRef&) const = default;
  /// Null for an empty name, and for an unknown one, which is reported as missing.
  const SoundInfo* Find() const;
  /// In seconds; 0 when there is no such clip.
  float Length() const;

  void Read(const Value& value, const ReadContext& context) { name = context.AssetName("sound", value); }
};

}  // namespace engine
