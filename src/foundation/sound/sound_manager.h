#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "foundation/prelude.h"

namespace Tumbleroo {

/// The sound of everything outside a stage: one piece of music at a time, and effects on as many sources as needed.
/// A name that is not in its lists plays nothing.
class SoundManager : public Component {
  COMPONENT(SoundManager, Component)

  /// Empty before the component is created and after it is removed.
  static Ref<SoundManager> Instance() { return instance_; }

  void SetMuteBgm(bool isMute);
  /// Also silences the click sounds of widgets.
  void SetMuteFx(bool isMute);

  /// Asking to loop a clip that is already looping does nothing.
  void PlayFx(std::string_view name, bool isLoop = false);
  void PlayFx(const SoundRef& clip, bool isLoop = false);
  void StopFXAll();
  /// Throws `std::out_of_range` when no effect has that name.
  SoundRef GetAudioClip(const std::string& name) const { return dicFxClip_.at(name); }

  /// Asking for the music that is already set does nothing, even when it has ended.
  void PlayBgm(std::string_view name);
  void PlayBgm(const SoundRef& clip);
  void StopBgm();

  void Validate(const ReadContext& context) const override;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnRemoved() override;

 private:
  bool IsLooping(const SoundRef& clip) const;
  AudioSource& IdleFxSource();

  static inline Ref<SoundManager> instance_;

  Ref<AudioSource> bgmAudioSource_;
  std::vector<SoundRef> bgmClipList_, fxClipList_;
  /// Lets a template or an animation ask for the effect `playName_`.
  bool playNow_ = false;
  std::string playName_;

  std::vector<Ref<AudioSource>> fxList_;
  StringMap<SoundRef> dicBgmClip_, dicFxClip_;
  std::string curBgmName_;
  bool isMuteBgm_ = false;
  bool isMuteFx_ = false;
};

}  // namespace Tumbleroo
