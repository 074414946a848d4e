/*
 * Turns a board written as text, with a few YAML settings, into a stage file, plays it through the
 * driver, and reads the board back in the same symbols. Start goes through Enter, which has FileOf
 * make the file and puts it in `setup`, so whatever else a test has set there goes along. The
 * waits step the game until a condition on its manager holds.
 */
#include "support/stage_test.h"

#include "engine/io/yaml.h"
#include "foundation/app_settings.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/board/match_effects.h"
#include "puzzle/effects/board/mission_effects.h"
#include "puzzle/effects/board/special_effect_base.h"
#include "puzzle/effects/characters/skill_effects.h"
#include "puzzle/effects/hud/displays.h"
#include "puzzle/effects/hud/number_texts.h"
#include "puzzle/effects/items/item_effects.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/obstacles/spider_web.h"
#include "puzzle/stage/stage_source.h"

namespace test_support {
namespace {

using namespace Tumbleroo;
using namespace Tumbleroo::Game;

constexpr const char* kDefaults =
    "{turn: 20, medalScores: [100, 5000, 9000], mission: {type: SCORE, goalValue: 9999999}, fill: false, refill: "
    "false}";

// The enum values of the type and the special are indexes into the two strings, so the letters
// must keep the order of the enums. Type 2 with special 1 reads "b|", and a value past the end
// makes `at` throw.
std::string SymbolsOf(const Cell& cell) {
  if (cell.IsEmpty()) return "#";
  if (!cell.linkBlock) return ".";
  const BlockInfo& block = cell.linkBlock->blockInfo;
  if (block.type == BlockInfo::Type::ROCKS) return "rock";
  std::string symbols(1, std::string_view(" ?bcdkrso@mMp").at(static_cast<int>(block.type)));
  if (block.special != BlockInfo::Special::NONE)
    symbols += std::string_view(" |-*%").at(static_cast<int>(block.special));
  return symbols;
}

}  // namespace

std::string StageTest::FileOf(const std::string& rows, const std::string& settings) {
  Value source = ParseYaml(kDefaults, "defaults");
  const Value own = ParseYaml(settings, "settings");
  // Only the top-level keys are laid over the defaults, so settings that change the mission bring
  // its type and its goal together.
  for (const auto& [key, value] : own.members()) source.Set(key, value);
  // Set last, so that `rows` wins over a `board` among the settings.
  source.Set("board", ReplaceAll(rows, "/", "\n"));
  return ParseStageSource(source).Write(AppSettings().stageKey);
}

void StageTest::Enter(const std::string& rows, const std::string& settings) {
  setup.file = FileOf(rows, settings);
  drive::EnterStage(driver(), setup);
}

void StageTest::Start(const std::string& rows, const std::string& settings) {
  Enter(rows, settings);
  Settle();
  if (!game().IsWaitingForTouch()) throw std::runtime_error("the stage ended before the first move: " + rows);
}

void StageTest::Swap(Point from, Point to) {
  drive::DragCell(driver(), from, to);
  // A move that counts takes the director out of `USER`. One that is undone stays in `USER` and is
  // over when touches are awaited again, and then the second wait ends at once.
  driver().RunUntil("the swap", [] { return game().state != GameManager::State::USER || game().IsWaitingForTouch(); });
  // With the last turn gone the director stays in `MATCH`, but the chain is over all the same.
  driver().RunUntil("the move's end",
                    [] { return game().state != GameManager::State::MATCH || game().comboCount == 0; });
}

void StageTest::RunUntilState(GameManager::State state) {
  driver().RunUntil(EnumName(state), [state] { return game().state == state; });
}

std::string StageTest::Blocks() {
  // Both ends of the rectangle belong to the board, hence the `<=` in the two loops.
  const Rect used = board().GetCellRect();
  std::vector<std::string> rows;
  for (auto y = static_cast<int>(used.min.y); y <= static_cast<int>(used.max.y); ++y) {
    std::vector<std::string> words;
    for (auto x = static_cast<int>(used.min.x); x <= static_cast<int>(used.max.x); ++x) {
      words.push_back(SymbolsOf(cell(x, y)));
    }
    rows.push_back(Join(words, " "));
  }
  return Join(rows, " / ");
}

// Each family counts its own living members. The names come in the order of the table, and an
// empty result means that nothing is left running.
std::vector<std::string> StageTest::LiveEffects() {
  const std::pair<const char*, int> counts[] = {
      {"block effects", *BlockEffectBase::totalCount},      {"special effects", *BlockSpecialEffectBase::totalCount},
      {"enemy effects", *EnemyEffectBase::totalCount},      {"spiders", *SpiderEffect::totalCount},
      {"item effects", *ItemEffectBase::totalCount},        {"skill effects", *CharacterSkillEffectBase::totalCount},
      {"mission flights", *MissionEffectBase::totalCount},  {"turn flights", *UITurnBonusEffect::totalCount},
      {"creation flights", *CreateBlockEffect::totalCount}, {"fever flights", *UILastFeverBonusEffect::totalCount},
      {"piece flights", *CharacterPieceEffect::totalCount}, {"bonus texts", *UIBonusScoreText::totalCount},
      {"medal effects", *UIMedalEffect::totalCount}};
  std::vector<std::string> live;
  for (const auto& [name, count] : counts) {
    if (count != 0) live.emplace_back(name);
  }
  return live;
}

}  // namespace test_support
