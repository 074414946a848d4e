#pragma once

#include <optional>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/scroll_view.h"
#include "masterdata/records/records.h"
#include "protocol/packets/elements.h"

namespace Tumbleroo::Game {
class GameCharacterBase;
}

// What the screens that present a character have in common.
namespace Tumbleroo::OutGame {

// The master data answers with optionals and the user data with pointers that the next reply may spoil.
template <class Record>
const Record* OrNull(const std::optional<Record>& record) {
  return record ? &*record : nullptr;
}
template <class Record>
std::optional<Record> CopyOf(const Record* record) {
  return record ? std::optional(*record) : std::nullopt;
}

/// The character's row when it is released and has a model.
std::optional<mst_character> ReleasedCharacter(int midx);
/// The same, with the default character standing in.
mst_character CharacterOrStandIn(int midx);
/// The skill that produces goods between stages.
std::optional<mst_character_skill> HarvestSkillOf(const mst_character& character);
/// Its pieces are found in stages and capsules, and it starts again when it is complete.
bool HasSpecialPuzzle(const mst_character& character);
/// The collected pieces of a piece text.
int CountPieces(std::string_view pieces);

/// Puts the character's model in the place of whatever stands under `parent`. Null when there is no model.
Game::GameCharacterBase* ShowCharacterModel(int midx, int sortingOrder, Object& parent);

/// The share of the next level that has been earned; the second is 1 at the highest level.
float ExperienceRatio(const mst_character& character, const char_info& owned);
float ExperienceGauge(const mst_character& character, const char_info& owned);
void ShowExperience(Sprite& bar, Label& percent, float share);
/// The bonus under its title, or after it when `separator` says so.
std::string TitledBonus(const mst_character& character, const char_info* owned, std::string_view separator = "\n");
/// Shows a character's description from its start: a short one rests in the middle of its box, so that the box does not
/// stand half empty, and a long one starts at the top and scrolls.
void ShowDescriptionFromStart(ScrollView& description);

}  // namespace Tumbleroo::OutGame
