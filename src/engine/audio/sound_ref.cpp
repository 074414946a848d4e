/*
 * Looks clip names up in an index read from the data folder, which gives each clip's file and
 * length.
 */
#include "engine/audio/sound_ref.h"

#include "engine/base/diagnostics.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/io/files.h"

namespace engine {
namespace {

// Without an index file the index is empty, and every named clip is then reported as missing.
RunLocal<SoundIndex> soundIndex{
    [] { return FromJson<SoundIndex>(Files::Read(Paths::Current().data / kSoundIndexFile).value_or("{}")); }};

}  // namespace

const SoundInfo* SoundRef::Find() const {
  if (name.empty()) return nullptr;
  const auto entry = soundIndex->find(name);
  if (entry != soundIndex->end()) return &entry->second;
  ReportMissing("sound", name);
  return nullptr;
}

float SoundRef::Length() const {
  const SoundInfo* info = Find();
  return info ? info->seconds : 0;
}

}  // namespace engine
