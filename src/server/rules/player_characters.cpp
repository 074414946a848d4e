// The player's characters and their puzzles.
#include "server/rules/player.h"

namespace Tumbleroo::Server {
namespace {

constexpr int kProductionSkill = 1001;
constexpr int kSpecialPuzzle = 2;
// For each star of a character that is won again at its highest level.
constexpr int kConsolationGold = 500;

}  // namespace

// A first copy is added and starts producing, a later one raises the level by one, and a copy at
// the top level turns into gold. The returned reference points into the account's vector, so don't
// keep it past a call that may add a character.
OwnedCharacter& Player::GiveCharacter(int id) {
  const mst_character row = Require(world_.master.Getmst_character(id), Error::ERROR_CHAR);
  std::vector<OwnedCharacter>& owned = account_.characters;
  auto character = std::ranges::find(owned, id, &OwnedCharacter::id);
  if (character == owned.end()) {
    // Indexes count from 1 in order of arrival, and stay unique as long as nothing is taken out of
    // the vector.
    character = owned.insert(owned.end(), {.index = static_cast<int>(owned.size()) + 1, .id = id});
    StartProduction(*character);
  } else if (character->level >= row.lv_max) {
    // A grade of 3 brings 3 * 500 = 1500 gold.
    Give({eGoodsType::Gold, 0, kConsolationGold * row.grade});
  } else if (++character->level == row.lv_max) {
    character->exp = 0;
  }
  NoteChange(*character);
  return *character;
}

void Player::UseCharacter(int id) {
  const auto owned = std::ranges::find(account_.characters, id, &OwnedCharacter::id);
  // A character that is not owned yet is given first, which also starts its production if it has
  // any.
  OwnedCharacter& character = owned == account_.characters.end() ? GiveCharacter(id) : *owned;
  account_.activeCharacter = character.index;
  NoteChange(character);
}

OwnedCharacter* Player::FindCharacter(int index) {
  const auto found = std::ranges::find(account_.characters, index, &OwnedCharacter::index);
  return found == account_.characters.end() ? nullptr : &*found;
}

void Player::GiveExperience(int points) {
  OwnedCharacter* character = FindCharacter(account_.activeCharacter);
  if (!character) return;
  const mst_character row = Require(world_.master.Getmst_character(character->id), Error::ERROR_MST_INFO);
  // At least 1, because the lines below divide by it.
  const int perLevel = std::max(Require(world_.master.Getmst_character_exp(row.grade), Error::ERROR_MST_INFO).exp, 1);
  // With 100 points per level, 80 held and 50 new make 130: one level up, and 30 stay. At the top
  // level the rest is dropped.
  const int total = character->exp + points;
  character->level = std::min(character->level + total / perLevel, row.lv_max);
  character->exp = character->level < row.lv_max ? total % perLevel : 0;
  NoteChange(*character);
}

void Player::GivePieces(const Amount& amount) {
  // A set of changes has room for one puzzle. Of 3 pieces the first is placed and 2 go by mail; if
  // a puzzle has already changed, all 3 go by mail.
  const int now = changes_.puzzle ? 0 : 1;
  if (now > 0) GivePiece(amount.id);
  if (amount.count > now) Deliver({MailMessage::Overflow, {amount.type, amount.id, amount.count - now}});
}

void Player::GivePiece(int characterId, std::optional<int> piece) {
  const mst_character row = Require(world_.master.Getmst_character(characterId), Error::ERROR_CHAR);
  std::string pieces = account_.puzzles.contains(characterId) ? account_.puzzles[characterId] : "";
  // One character per piece, '1' once it is won. Resizing fits a stored string to the current
  // piece count, and the floor of 0 keeps a negative count from turning into a huge size.
  pieces.resize(std::max(row.piece_vol, 0), '0');
  std::vector<int> missing;
  for (int i = 0; i < std::ssize(pieces); ++i) {
    if (pieces[i] == '0') missing.push_back(i);
  }
  if (missing.empty()) return;

  // The piece asked for is used if it is still missing; otherwise a random missing one is.
  pieces[piece && std::ranges::count(missing, *piece) > 0 ? *piece : world_.random.Pick(missing)] = '1';
  changes_.puzzle = char_piece{characterId, pieces};
  const bool isSpecial = row.piece_kind == kSpecialPuzzle;
  changes_.gains.push_back({isSpecial ? eGoodsType::CharSpecialPiece : eGoodsType::CharacterPiece, characterId, 1});
  // The missing pieces were counted before this one was placed, so a count of 1 means that it
  // completes the puzzle.
  if (missing.size() == 1) {
    changes_.completedCharacter = GiveCharacter(characterId).index;
    if (isSpecial) pieces.assign(pieces.size(), '0');  // A special puzzle can be completed again and again.
  }
  account_.puzzles[characterId] = pieces;
}

std::optional<mst_character_skill> Player::ProductionSkillOf(const OwnedCharacter& character) const {
  const std::optional<mst_character> row = world_.master.Getmst_character(character.id);
  if (!row || row->skill1_id <= 0) return std::nullopt;
  const std::optional<mst_character_skill> skill = world_.master.Getmst_character_skill(row->skill1_id);
  return skill && skill->skill_type == kProductionSkill ? skill : std::nullopt;
}

void Player::StartProduction(OwnedCharacter& character) {
  const std::optional<mst_character_skill> skill = ProductionSkillOf(character);
  if (!skill) return;
  const int savedPerLevel =
      Require(world_.master.Getmst_character(character.id), Error::ERROR_MST_INFO).lv_up_add_skilltime;
  // With an item time of 60 minutes and 5 saved per level, level 3 waits 60 - 5 * 2 = 50. From
  // level 12 on the wait stays at 5.
  const int minutes = std::max(skill->item_time - savedPerLevel * (character.level - 1), savedPerLevel);
  character.harvestAt = world_.now + minutes * kSecondsPerMinute;
}

void Player::Harvest(OwnedCharacter& character) {
  const mst_character_skill skill = Require(ProductionSkillOf(character), Error::ERROR_CHAR);
  // The game counts the wait in whole seconds of a clock of its own, so it may be a moment ahead.
  constexpr int kGraceSeconds = 2;
  Require(SecondsUntil(character.harvestAt) <= kGraceSeconds, Error::ERROR_NOTIME);
  // The next wait starts now, not when the last one ended, so time spent unharvested is lost.
  StartProduction(character);
  NoteChange(character);
  Give(GoodsOf(skill));
}

char_info Player::Describe(const OwnedCharacter& character) const {
  return {.char_idx = character.index,
          .char_midx = character.id,
          .lv = character.level,
          .exp = character.exp,
          .skill1_time = character.harvestAt == 0 ? ServerDefine::kNoTime : SecondsUntil(character.harvestAt),
          .skill2_time = ServerDefine::kNoTime,
          .skill3_time = ServerDefine::kNoTime};
}

void Player::NoteChange(const OwnedCharacter& character) {
  // An index is noted once, however often the character changes.
  if (std::ranges::count(changes_.characters, character.index) == 0) changes_.characters.push_back(character.index);
}

std::vector<char_info> Player::ChangedCharacters() {
  std::vector<char_info> changed;
  changed.reserve(changes_.characters.size());
  // Characters are described as they are now, after all their changes. Each noted index must still
  // be owned, since the pointer is not checked.
  for (int index : changes_.characters) changed.push_back(Describe(*FindCharacter(index)));
  return changed;
}

}  // namespace Tumbleroo::Server
