/*
 * Plays sound effects and music by group and clip name, through one audio source for each of the
 * two. The manager's dictionary leads from a group name to a group, whose own dictionary leads
 * from a clip name to an index in its list of clips. That list also holds the countdowns by which
 * a clip's limit of copies is kept. Both dictionaries are filled in OnCreate, so a name asked for
 * earlier is not found.
 */
#include "foundation/corvane/game_sound_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/scenes.h"

namespace Corvane {
namespace {

StringMap<size_t> PlacesByName(const std::vector<GameSoundGroup::SoundData>& sounds) {
  StringMap<size_t> places;
  for (size_t i = 0; i < sounds.size(); ++i) {
    const std::string& name = sounds[i].clip.name;
    if (!places.emplace(name, i).second) throw DataError("the clip '" + name + "' is listed twice");
  }
  return places;
}

}  // namespace

REGISTER_COMPONENT(GameSoundGroup, FIELDS(groupName, soundDataList));

// Builds the dictionary only for its exception on a clip name that is listed twice, and drops the
// result.
void GameSoundGroup::Validate(const ReadContext&) const { PlacesByName(soundDataList); }

// The dictionary holds indexes, so reordering the list or erasing from it after this point would
// make names lead to the wrong clips.
void GameSoundGroup::OnCreate() { soundDataDic = PlacesByName(soundDataList); }

void GameSoundGroup::OnFrame() {
  const float delta = Time::Delta();
  for (SoundData& sound : soundDataList) {
    // A copy gives its slot back in the first frame in which the deltas since its start add up to
    // the clip's length.
    for (float& secondsLeft : sound.playList) secondsLeft -= delta;
    std::erase_if(sound.playList, [](float secondsLeft) { return secondsLeft <= 0; });
  }
}

GameSoundGroup::SoundData* GameSoundGroup::Find(std::string_view soundName) {
  const auto entry = soundDataDic.find(soundName);
  return entry != soundDataDic.end() ? &soundDataList[entry->second] : nullptr;
}

REGISTER_COMPONENT(GameSoundManager, FIELDS(bgmAudio, soundAudio, soundGroupList));

Ref<GameSoundManager> GameSoundManager::I() {
  // A search that finds nothing is not remembered, so the next call searches again.
  if (!_instance) _instance = Scenes::Find<GameSoundManager>();
  return _instance;
}

// Kept from its activation on, so that the first to ask need not search the whole scene: the board asks once built.
void GameSoundManager::OnActivate() {
  if (!_instance) _instance = this;
}

void GameSoundManager::OnDeactivate() {
  // Only the manager that holds the slot empties it; switching off a second one leaves the first
  // in use.
  if (_instance.get() == this) _instance = nullptr;
}

void GameSoundManager::OnCreate() {
  for (const auto& group : soundGroupList) soundGroupDic.emplace(group->groupName, group);
}

void GameSoundManager::PlaySound(std::string_view groupName, std::string_view soundName) {
  // With sound off the lookup is skipped too, so that a copy nobody hears does not take up a slot.
  GameSoundGroup::SoundData* sound = *enableSound ? Find(groupName, soundName) : nullptr;
  if (!sound) return;
  if (sound->limitPlayCount != 0) {
    // With a limit of 2 and two countdowns running, a third request ends here.
    if (std::ssize(sound->playList) >= sound->limitPlayCount) return;
    sound->playList.push_back(sound->clip.Length());
  }
  PlaySound(sound->clip, sound->volume);
}

void GameSoundManager::PlaySound(std::string_view groupSoundName) {
  // Parts after the second are ignored: "a/b/c" plays clip b of group a.
  if (const auto names = Split(groupSoundName, '/'); names.size() >= 2) PlaySound(names[0], names[1]);
}

void GameSoundManager::PlaySound(const SoundRef& clip, float volume) {
  if (*enableSound) soundAudio->PlayOneShot(clip, volume);
}

void GameSoundManager::PlayBGM(std::string_view groupName, std::string_view bgmName) {
  const GameSoundGroup::SoundData* music = Find(groupName, bgmName);
  if (!music) return;
  // This happens even with music switched off, so that a later PlayBGM() starts the newly chosen
  // piece and not the old one.
  bgmAudio->Stop();
  bgmAudio->clip = music->clip;
  bgmAudio->volume = music->volume;
  PlayBGM();
}

void GameSoundManager::PlayBGM(std::string_view groupSoundName) {
  if (const auto names = Split(groupSoundName, '/'); names.size() >= 2) PlayBGM(names[0], names[1]);
}

void GameSoundManager::PlayBGM() {
  if (*enableBGM && bgmAudio->clip) bgmAudio->Play();
}

void GameSoundManager::StopBGM() { bgmAudio->Stop(); }

GameSoundGroup::SoundData* GameSoundManager::Find(std::string_view groupName, std::string_view soundName) const {
  const auto entry = soundGroupDic.find(groupName);
  return entry != soundGroupDic.end() && entry->second ? entry->second->Find(soundName) : nullptr;
}

}  // namespace Corvane
