/*
 * Looks up the master data rows behind a character and puts its model, experience, bonus and
 * description on the widgets that a screen hands in. It keeps no state of its own. A missing row
 * or model shows up as an empty optional, a null or a share of 0, except that a missing default
 * character throws.
 */
#include "screens/characters/character_views.h"

#include <algorithm>

#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "puzzle/effects/characters/game_character.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kSpecialPuzzleKind = 2;
/// The skill types below this one produce goods.
constexpr int kFirstStageSkillType = 2000;

}  // namespace

std::optional<mst_character> ReleasedCharacter(int midx) {
  return ResourceManager::Instance->IsExitsCharacterSkeleton(midx) ? DataManager::Getmst_character(midx) : std::nullopt;
}

mst_character CharacterOrStandIn(int midx) {
  if (const std::optional<mst_character> released = ReleasedCharacter(midx)) return *released;
  const std::optional<mst_character> standIn = DataManager::Getmst_character(ResourceManager::kDefaultCharacter);
  if (!standIn) throw std::runtime_error("the master data lacks the default character");
  return *standIn;
}

std::optional<mst_character_skill> HarvestSkillOf(const mst_character& character) {
  if (character.skill1_id <= 0) return std::nullopt;
  const std::optional<mst_character_skill> skill = DataManager::Getmst_character_skill(character.skill1_id);
  // A type of 1999 still counts as a harvest skill; 2000 doesn't.
  return skill && skill->skill_type < kFirstStageSkillType ? skill : std::nullopt;
}

bool HasSpecialPuzzle(const mst_character& character) { return character.piece_kind == kSpecialPuzzleKind; }

// Each character other than '0' is a piece, so "10110" gives 3.
int CountPieces(std::string_view pieces) { return static_cast<int>(pieces.size() - std::ranges::count(pieces, '0')); }

Game::GameCharacterBase* ShowCharacterModel(int midx, int sortingOrder, Object& parent) {
  // The old model goes first, so `parent` is left empty when there is no new one.
  parent.DestroyChildren();
  Object* model = ResourceManager::Instance->InstantiateSpin(midx, sortingOrder, "UI");
  if (!model) return nullptr;
  model->SetParent(&parent);
  model->position = {};
  model->scale = {1, 1};
  model->SetLayerRecursively(parent.layer);
  return model->Get<Game::GameCharacterBase>();
}

float ExperienceRatio(const mst_character& character, const char_info& owned) {
  // The row is found by grade, not by level. Without one, or with nothing to earn, the share is 0
  // and the division is skipped: 30 of 120 gives 0.25.
  const std::optional<mst_character_exp> level = DataManager::Getmst_character_exp(character.grade);
  return level && level->exp > 0 ? static_cast<float>(owned.exp) / static_cast<float>(level->exp) : 0;
}

float ExperienceGauge(const mst_character& character, const char_info& owned) {
  return owned.lv == character.lv_max ? 1 : ExperienceRatio(character, owned);
}

void ShowExperience(Sprite& bar, Label& percent, float share) {
  bar.fillAmount = std::clamp(share, 0.0f, 1.0f);
  // The percentage is cut, not rounded, and comes from the clamped bar, so the two agree: 0.257
  // shows 25.
  percent.text = StringLocalUtil::PercentToString(static_cast<int>(bar.fillAmount * 100));
}

std::string TitledBonus(const mst_character& character, const char_info* owned, std::string_view separator) {
  return StringLocalUtil::BouusTitle().append(separator) + StringLocalUtil::BonusInfo(character, owned);
}

void ShowDescriptionFromStart(ScrollView& description) {
  // The pivot is 0.5 for a text that fits the clip height exactly, and 1 for anything taller.
  const bool fits = description.ContentBounds().size().y <= description.panel().clipSize.y;
  description.contentPivot.y = fits ? 0.5f : 1.0f;
  description.ResetPosition();
}

}  // namespace Tumbleroo::OutGame
