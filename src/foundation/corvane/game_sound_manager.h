#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "foundation/prelude.h"

namespace Corvane {

/// A named set of a stage's clips.
class GameSoundGroup : public Component {
  COMPONENT(GameSoundGroup, Component)

  struct SoundData {
    SoundRef clip;
    float volume = 1;
    /// The most copies that may sound at once; 0 is no limit.
    int limitPlayCount = 0;
    RECORD(SoundData, clip, volume, limitPlayCount);

    /// Under a limit, the scaled seconds that each sounding copy has left.
    std::vector<float> playList;
  };

  std::string groupName;
  std::vector<SoundData> soundDataList;

  /// Null when the group has no such clip.
  SoundData* Find(std::string_view soundName);

  void Validate(const ReadContext& context) const override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  /// Places in `soundDataList`, by clip name.
  StringMap<size_t> soundDataDic;
};

/// The sound of a stage. Clips are asked for by group and name, apart or as "group/name"; an unknown one does nothing.
class GameSoundManager : public Component {
  COMPONENT(GameSoundManager, Component)

  /// The switches outlive the scene.
  static inline RunLocal<bool> enableBGM{[] { return true; }};
  static inline RunLocal<bool> enableSound{[] { return true; }};

  /// Empty when the scene has no active one.
  static Ref<GameSoundManager> I();

  Ref<AudioSource> bgmAudio, soundAudio;
  std::vector<Ref<GameSoundGroup>> soundGroupList;

  /// The request is dropped when the clip's limit of copies is reached.
  void PlaySound(std::string_view groupName, std::string_view soundName);
  void PlaySound(std::string_view groupSoundName);
  /// For the clips of bosses and characters, which have no group and no limit.
  void PlaySound(const SoundRef& clip, float volume);

  /// Loads the music, and starts it if music is switched on.
  void PlayBGM(std::string_view groupName, std::string_view bgmName);
  void PlayBGM(std::string_view groupSoundName);
  /// Starts the loaded music if music is switched on.
  void PlayBGM();
  void StopBGM();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  GameSoundGroup::SoundData* Find(std::string_view groupName, std::string_view soundName) const;

  static inline Ref<GameSoundManager> _instance;

  StringMap<Ref<GameSoundGroup>> soundGroupDic;
};

}  // namespace Corvane
