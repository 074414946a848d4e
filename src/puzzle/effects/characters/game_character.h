#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/skeleton.h"
#include "engine/audio/sound_ref.h"
#include "engine/render/sprite.h"
#include "engine/scene/templates.h"
#include "masterdata/records/records.h"
#include "puzzle/stage/block_info.h"

namespace Tumbleroo::Game {

/// A figure that stands about, fidgets now and then, and returns to standing after a reaction.
class IdleFigure : public Component {
  COMPONENT(IdleFigure, Component)

  /// A looping animation with a count above 0 ends after its first cycle.
  virtual void PlayAnimation(const std::string& animation_name, bool loop, int loop_count);
  void PlayAnimation(const std::string& animation_name, bool loop) { PlayAnimation(animation_name, loop, 0); }
  void PlayWaitAnimation() { PlayAnimation(waitAnimationName, true, 0); }
  void SetWaitAnimationName(std::string name) { waitAnimationName = std::move(name); }
  std::string CurrentAnimation() const { return skeletonAnimation->CurrentAnimation(); }

  Ref<Sprite> shadow;
  /// Both are its object's skeleton: as what animates, and as what is drawn.
  Ref<Skeleton> skeletonAnimation;
  Ref<Visual> meshRenderer;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void ArmIdleTimer();

 private:
  std::string waitAnimationName = "stand";
  bool looping_ = true;
  int _loopCount = -1;
  float _actionTime = 0, _currentActionTime = 0;
};

/// One of the animals that watch the stage.
class GameAnimalBase : public IdleFigure {
  COMPONENT(GameAnimalBase, IdleFigure)
};

/// The player's character, wherever it is shown. During a stage it also carries its three skills.
class GameCharacterBase : public IdleFigure {
  COMPONENT(GameCharacterBase, IdleFigure)

  struct SkillData {
    /// Once at the start; from the start on; once after a clear; between turns.
    NESTED_ENUM(Type, NONE, ACTIVE_START, ACTIVE, ACTIVE_END, REPEAT);

    SkillData() = default;
    SkillData(int skill_id, float bonus_percent);

    /// Whether it acts now. This also restarts the cool-down of a repeating skill that is due.
    bool IsSkillInvoke();
    std::optional<mst_character_skill> GetMstCharacterSkill() const;
    std::optional<mst_character_skill> mstCharacterSkill() const { return GetMstCharacterSkill(); }

    int characterId = 0, id = 0;
    Type type = Type::NONE;
    /// Moves since a repeating skill last came up.
    int cursor = 0;
    float bonusPercent = 0;
  };

  /// `idx` is the owned character's index, whose level raises the skills' chances.
  void InitSkillData(int idx);
  /// Each starts the effect of that slot's skill, if the skill is of its type.
  void ProcessActiveStartSkill(int skill_index) { ProcessSkill(skill_index, SkillData::Type::ACTIVE_START); }
  void ProcessActiveSkill(int skill_index) { ProcessSkill(skill_index, SkillData::Type::ACTIVE); }
  void ProcessActiveEndSkill(int skill_index) { ProcessSkill(skill_index, SkillData::Type::ACTIVE_END); }
  void ProcessRepeatSkill(int skill_index) { ProcessSkill(skill_index, SkillData::Type::REPEAT); }
  void AddRepeatSkillCursor();
  int GetBlockBonusScore(const BlockInfo& block_info) const {
    return GetSpecialBlockBonusScore(block_info.blockKind());
  }
  int GetSpecialBlockBonusScore(eBlockKind block_kind) const;

  using IdleFigure::PlayAnimation;
  void PlayAnimation(const std::string& animation_name, bool loop, int loop_count) override;
  /// Null when the template or the bone is missing.
  Object* CreateEffect(const TemplateRef& effect, std::string_view bone);
  void SetEffectLayer(Object& effect) const;
  void SetColor(Color color) { skeletonAnimation->color = color; }
  void SetSkeletonDataAsset(const SkeletonRef& data);

  int midx = 0;
  std::vector<SoundRef> audioClips;
  std::optional<mst_character> mstCharacter;
  std::array<SkillData, 3> skillData;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void ProcessSkill(int skill_index, SkillData::Type type);
  /// True at the start of a reaction and then every so many seconds.
  bool IsEffectDue(float interval);

  TemplateRef panicEffectTemplate, exclamationEffectTemplate, sadEffectTemplate, happyEffectTemplate;
  int _bonesIndex = 0;
  float _currentEffectTime = 0;
};

}  // namespace Tumbleroo::Game
