/*
 * Plays music on one fixed source and effects on a pool of sources that grows on demand.
 * `OnCreate` turns the clip lists into tables by name, so playing by name works only after it. The
 * mute flags are kept here and applied again whenever a sound starts, since sources are reused or
 * made later.
 */
#include "foundation/sound/sound_manager.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/scene/register.h"

namespace Tumbleroo {
namespace {

StringMap<SoundRef> ByName(const std::vector<SoundRef>& clips) {
  StringMap<SoundRef> named;
  for (const SoundRef& clip : clips) {
    if (!named.emplace(clip.name, clip).second) throw DataError("the clip '" + clip.name + "' is listed twice");
  }
  return named;
}

}  // namespace

REGISTER_COMPONENT(SoundManager, FIELDS(bgmAudioSource_, bgmClipList_, fxClipList_, playNow_, playName_));

void SoundManager::Validate(const ReadContext&) const {
  // The tables are thrown away; building them is the check, as a name listed twice throws.
  ByName(bgmClipList_);
  ByName(fxClipList_);
}

void SoundManager::OnCreate() {
  instance_ = this;
  dicBgmClip_ = ByName(bgmClipList_);
  dicFxClip_ = ByName(fxClipList_);
}

void SoundManager::OnFrame() {
  // The flag is cleared as it is read, so one request plays the effect once and not on each frame.
  if (std::exchange(playNow_, false)) PlayFx(playName_);
}

void SoundManager::OnRemoved() {
  // A restart may have made its successor already.
  if (instance_ == this) instance_ = nullptr;
}

void SoundManager::SetMuteBgm(bool isMute) { bgmAudioSource_->mute = isMuteBgm_ = isMute; }

void SoundManager::SetMuteFx(bool isMute) {
  isMuteFx_ = isMute;
  for (const auto& source : fxList_) source->mute = isMute;
  Audio::Current().clickVolume = isMute ? 0 : 1;
}

void SoundManager::PlayFx(std::string_view name, bool isLoop) {
  const auto entry = dicFxClip_.find(name);
  PlayFx(entry != dicFxClip_.end() ? entry->second : SoundRef(), isLoop);
}

void SoundManager::PlayFx(const SoundRef& clip, bool isLoop) {
  if (isLoop && IsLooping(clip)) return;
  AudioSource& source = IdleFxSource();
  source.mute = isMuteFx_;
  // Set for single sounds too, because the source may have looped before and `IsLooping` relies on
  // this flag.
  source.loop = isLoop;
  if (isLoop) {
    source.clip = clip;
    source.Play();
  } else {
    source.PlayOneShot(clip);
  }
}

void SoundManager::StopFXAll() {
  for (const auto& source : fxList_) source->Stop();
}

void SoundManager::PlayBgm(std::string_view name) {
  if (const auto entry = dicBgmClip_.find(name); entry != dicBgmClip_.end()) PlayBgm(entry->second);
}

void SoundManager::PlayBgm(const SoundRef& clip) {
  // A clip that cannot be found leaves the current music playing and its name unchanged.
  if (clip.name == curBgmName_ || !clip.Find()) return;
  bgmAudioSource_->Stop();
  bgmAudioSource_->clip = clip;
  bgmAudioSource_->mute = isMuteBgm_;
  bgmAudioSource_->Play();
  curBgmName_ = clip.name;
}

void SoundManager::StopBgm() {
  bgmAudioSource_->Stop();
  // Without this, `PlayBgm` would take the same music for already set and not start it again.
  curBgmName_.clear();
}

bool SoundManager::IsLooping(const SoundRef& clip) const {
  return std::ranges::any_of(
      fxList_, [&](const auto& source) { return source->loop && source->clip == clip && source->IsPlaying(); });
}

AudioSource& SoundManager::IdleFxSource() {
  for (const auto& source : fxList_) {
    if (!source->IsPlaying()) return *source;
  }
  // Every source is busy, so the pool grows by one: with two in the list, the new child is
  // "FX_AudioSource_3". Sources stay in the list for reuse.
  Object& holder = Object::Create("FX_AudioSource_" + std::to_string(fxList_.size() + 1), &object());
  return *fxList_.emplace_back(&holder.Add<AudioSource>());
}

}  // namespace Tumbleroo
