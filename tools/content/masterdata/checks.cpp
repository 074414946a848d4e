/*
 * Checks the game's data tables against each other and against the asset catalog, and returns the
 * faults as text. The constant tables at the top list the plain rules, which CheckReferences
 * walks; rules that need counting or arithmetic have methods of their own. Checker::Run calls them
 * in turn, and they add to one shared list instead of throwing, so a single run can report many
 * faults. A new reference, string column or required row needs just an entry in its table.
 */
#include "content/masterdata/checks.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/base/format.h"
#include "masterdata/records/enums.h"

namespace content {
namespace {

using engine::Format;
using engine::Value;
using MyData::Data::eGoodsType;

constexpr int kStagesPerChapter = 20;
constexpr int kOffersPerItem = 2;
constexpr int kBuildingSlots = 7;

// Names are matched exactly, including case, and the table name is the key by which the sheet is
// looked up.
struct Column {
  const char* table;
  const char* name;
};

constexpr Column kCharacter = {"mst_character", "id"};
constexpr Column kSkill = {"mst_character_skill", "id"};
constexpr Column kStage = {"mst_stage", "stage_index"};
constexpr Column kChapter = {"mst_stage", "chapter_index"};
constexpr Column kItem = {"MST_ITEM", "id"};
constexpr Column kProduct = {"mst_product_all", "product_id"};
constexpr Column kPackage = {"mst_package_all", "package_id"};
constexpr Column kMailText = {"Description_Mail", "msg_index"};

// A value above 0 in the first column must occur in the second.
constexpr std::pair<Column, Column> kReferences[] = {
    {{"mst_character", "grade"}, {"mst_character_exp", "id"}},
    {{"mst_character", "skill1_id"}, kSkill},
    {{"mst_character", "skill2_id"}, kSkill},
    {{"mst_character", "skill3_id"}, kSkill},
    {{"mst_capsule", "capsule_id"}, {"mst_capsule_rate", "capsule_id"}},
    {{"mst_character_randombox", "randombox_id"}, {"mst_randombox_grade", "randombox_id"}},
    {{"mst_randombox_grade", "random_grade"}, {"mst_randombox_kind", "char_grade"}},
    {{"MST_ITEM", "random_id"}, {"MST_ITEM_RANDOM", "random_id"}},
    {{"mst_product_price", "product_id"}, kProduct},
    {{"mst_product_set", "product_id"}, kProduct},
    {{"mst_product_daily_all", "product_id"}, kProduct},
    {{"mst_package_price", "package_id"}, kPackage},
    {{"mst_stage", "Special_character"}, kCharacter},
    {{"mst_stage", "chapter_index"}, {"chapter_opening", "chapter"}},
    {{"mst_village_restore", "chapter"}, kChapter},
    {{"mst_chapter_clear_reward", "chapter_index"}, kChapter},
    {{"chapter_boss", "chapter"}, kChapter},
    {{"chapter_opening", "chapter"}, kChapter},
    {{"chapter_opening", "char1"}, kCharacter},
    {{"chapter_opening", "char2"}, kCharacter},
    {{"review_stage", "stage"}, kStage},
    {{"MST_CLEAR_REWARD", "stage"}, kStage},
    {{"MST_QUEST", "location"}, kStage},
    {{"MST_QUEST", "move"}, kStage},
    {{"MST_QUEST", "next_id"}, {"MST_QUEST", "id"}},
    {{"MST_QUEST", "npc"}, kCharacter},
    {{"mst_tutorial", "tuto_id"}, {"tutorial_step", "tuto_id"}},
    {{"tutorial_step", "tuto_id"}, {"mst_tutorial", "tuto_id"}},
    {{"MST_BOOKING_REWARD", "mail_id"}, kMailText},
    {{"MST_CBT_REWARD", "mail_id"}, kMailText},
    {{"MST_DAILYRUBY_REWARD", "mail_id"}, kMailText},
};

// Where the "price" of an amount must occur, for the kinds that need one.
constexpr std::pair<eGoodsType, Column> kGoodsIds[] = {
    {eGoodsType::Item, kItem},
    {eGoodsType::Character, kCharacter},
    {eGoodsType::CharacterPiece, kCharacter},
    {eGoodsType::CharSpecialPiece, kCharacter},
    {eGoodsType::PackageItem, kProduct},
    {eGoodsType::SpecialPackage, kPackage},
};

// Cells here hold a string key, which must be in the catalog unless the cell is empty.
constexpr Column kStringKeys[] = {
    {"mst_character", "char_name_id"},
    {"mst_character", "char_talk_id"},
    {"mst_character_skill", "skill_name_id"},
    {"MST_ITEM", "item_name_id"},
    {"MST_ITEM", "item_desc_id"},
    {"MST_ITEM_SHOP", "item_shop_id"},
    {"MST_ITEM_SHOP", "item_shop_desc_id"},
    {"mst_product_price", "product_name_id"},
    {"mst_product_set", "product_name_id"},
    {"mst_package_price", "package_name_id"},
    {"MST_QUEST", "quest_goal_id"},
    {"MST_QUEST", "quest_title"},
    {"MST_QUEST", "quest_story"},
    {"chapter_opening", "dialogue_string"},
    {"tutorial_step", "dialogue_id"},
    kMailText,
};

// The rows that the game asks for by number.
constexpr std::pair<Column, int> kRequiredRows[] = {
    {{"MST_CONFIG", "id"}, 1},
    {{"MST_DAILY_REWARD", "id"}, 1},
    {{"mst_product_daily_all", "id"}, 1},
    {{"MST_ITEM_ADD_TURN", "buy_count"}, 1},
    {kStage, 1},
    {kCharacter, 201101},
    {kCharacter, 202101},
    {{"mst_capsule", "id"}, 30001},
    {{"mst_capsule", "id"}, 31001},
    {{"mst_capsule", "id"}, 32001},
    {{"mst_capsule", "id"}, 33001},
    {{"mst_character_randombox", "id"}, 11001},
    {{"mst_character_randombox", "id"}, 12001},
};

// Serves one run, since Run moves the fault list out. It keeps references to the sheets and the
// catalog, so both must outlive it.
class Checker {
 public:
  Checker(const Sheets& sheets, const engine::AssetCatalog& catalog) : sheets_(sheets), catalog_(catalog) {}

  std::vector<std::string> Run() {
    for (const auto& [name, sheet] : sheets_) {
      CheckUnique(name, sheet.schema->keys);
      CheckAmounts(sheet);
    }
    // These must be unique as well as the key columns that each schema names.
    CheckUnique("mst_tutorial", {"open_tuto"});
    CheckUnique("mst_village_restore", {"chapter", "build_num"});
    CheckUnique("MST_QUEST", {"id"});
    CheckReferences();
    CheckStages();
    CheckBuildings();
    CheckPuzzles();
    CheckOffers();
    CheckAttendance();
    for (const Value& config : Rows("MST_CONFIG")) {
      Expect(config["heart_charge_time"].AsInt() > 0, config["heart_charge_time"],
             "heart_charge_time must be positive");
    }
    return std::move(faults_);
  }

 private:
  const std::vector<Value>& Rows(const std::string& table) const { return sheets_.at(table).rows; }

  // Walks the whole table on each call and compares cells as integers.
  int Count(Column column, int number) const {
    return std::ranges::count_if(Rows(column.table),
                                 [&](const Value& row) { return row[column.name].AsInt() == number; });
  }

  // Records the fault under the origin of the given row or cell and carries on, so code after a
  // failed Expect still runs.
  void Expect(bool holds, const Value& place, std::string_view problem) {
    if (!holds) faults_.push_back(Format("{0}: {1}", place.origin(), problem));
  }

  void ExpectIn(Column target, const Value& cell) {
    Expect(Count(target, cell.AsInt()) > 0, cell,
           Format("{0} has no {1} {2}", target.table, target.name, cell.AsInt()));
  }

  void CheckUnique(const std::string& table, const std::vector<std::string_view>& columns) {
    // Keys are kept as lists of texts, not joined, so "1", "23" and "12", "3" stay different. When
    // two rows match, the later one is reported.
    std::set<std::vector<std::string>> seen;
    for (const Value& row : Rows(table)) {
      std::vector<std::string> key;
      key.reserve(columns.size());
      for (std::string_view column : columns) key.push_back(row[column].AsText());
      Expect(seen.insert(key).second, row,
             "an earlier row has the same " + engine::Join({columns.begin(), columns.end()}, ", "));
    }
  }

  // An amount is a column of goods kinds and the two columns behind it.
  void CheckAmounts(const Sheet& sheet) {
    const auto& columns = sheet.schema->columns;
    for (size_t i = 0; i < columns.size(); ++i) {
      // The kind column is recognised by its enumeration, whatever its name. The two columns
      // behind it are found by position: the id at i + 1 and the volume at i + 2, so the schema
      // has to keep that order.
      if (columns[i].enumeration != &engine::EnumTable::Of<eGoodsType>()) continue;
      for (const Value& row : sheet.rows) {
        const auto kind = static_cast<eGoodsType>(row[columns[i].name].AsInt());
        const Value& volume = row[columns[i + 2].name];
        // A kind of None means there is no amount, so its volume may be zero.
        Expect(kind == eGoodsType::None || volume.AsInt() > 0, volume,
               Format("{0} must be positive", columns[i + 2].name));
        // Kinds missing from kGoodsIds match nothing here, and their middle column is left
        // unchecked. For a kind of Item it must hold an id from MST_ITEM.
        for (const auto& [kindWithId, target] : kGoodsIds) {
          if (kind == kindWithId) ExpectIn(target, row[columns[i + 1].name]);
        }
      }
    }
  }

  void CheckReferences() {
    for (const auto& [source, target] : kReferences) {
      for (const Value& row : Rows(source.table)) {
        if (row[source.name].AsInt() > 0) ExpectIn(target, row[source.name]);
      }
    }
    for (const Column& column : kStringKeys) {
      for (const Value& row : Rows(column.table)) {
        const std::string key = row[column.name].AsText();
        Expect(key.empty() || catalog_.Has("string", key), row[column.name], "unknown string '" + key + "'");
      }
    }
    // A missing row has no origin of its own, so the message points at the first line of the
    // table's file.
    for (const auto& [column, number] : kRequiredRows) {
      if (Count(column, number) > 0) continue;
      faults_.push_back(
          Format("{0}:1: the game needs a row with {1} {2}", sheets_.at(column.table).file, column.name, number));
    }
  }

  // Stages count from 1, hence the shift before and after the division: stage 20 gives 19 / 20 + 1
  // = 1 and stage 21 gives 20 / 20 + 1 = 2.
  static int ChapterOf(int stage) { return (stage - 1) / kStagesPerChapter + 1; }

  // Rows must run from stage 1 upwards without gaps, in file order. One missing row would put
  // those after it out of step, so the check stops at the first mismatch. CheckBuildings relies on
  // this numbering when it takes the row count for the last stage.
  void CheckStages() {
    int stage = 0;
    for (const Value& row : Rows("mst_stage")) {
      ++stage;
      if (row["stage_index"].AsInt() == stage && row["chapter_index"].AsInt() == ChapterOf(stage)) continue;
      return Expect(false, row, Format("expected stage {0} of chapter {1}", stage, ChapterOf(stage)));
    }
  }

  void CheckBuildings() {
    // Kept across all buildings, because a stage may supply one building at most.
    std::set<int> usedStages;
    int id = 0;
    for (const Value& row : Rows("mst_village_restore")) {
      Expect(row["id"].AsInt() == ++id, row, "building ids must count up from 1");
      int stageCount = 0;
      for (int slot = 1; slot <= kBuildingSlots; ++slot) {
        const int stage = row[Format("stage{0}", slot)].AsInt();
        // An empty slot is skipped and does not count towards the stages within reach.
        if (stage <= 0) continue;
        ++stageCount;
        Expect(ChapterOf(stage) == row["chapter"].AsInt(), row, Format("stage {0} lies in another chapter", stage));
        Expect(usedStages.insert(stage).second, row, Format("stage {0} already supplies a building", stage));
        // A stage counts once the next one is open, which never happens to the last.
        Expect(stage < std::ssize(Rows("mst_stage")), row, Format("no stage follows stage {0}", stage));
        const std::string material = row[Format("stage{0}_img", slot)].AsText();
        Expect(catalog_.Has("sprite", material), row, "unknown sprite '" + material + "'");
      }
      const int needed = row["need_stage_num"].AsInt();
      // The upper limit is the number of filled slots, but no more than 5. Three filled slots
      // allow 2 or 3; with fewer than two, no value passes, so a building needs at least two
      // stages.
      Expect(needed >= 2 && needed <= std::min(stageCount, 5), row, "need_stage_num must be 2 to 5, and within reach");
    }
  }

  void CheckPuzzles() {
    for (const Value& character : Rows("mst_character")) {
      const int kind = character["piece_kind"].AsInt();
      const int pieces = character["piece_vol"].AsInt();
      // A piece_kind of 0 exempts the character from having a puzzle size.
      Expect(kind == 0 || pieces == 4 || pieces == 9 || pieces == 16, character, "a puzzle has 4, 9 or 16 pieces");
      for (const Value& building : Rows("mst_village_restore")) {
        // For a building that gives a character piece, goods_price holds the character's id and
        // orders the number of the piece.
        if (building["goods_type"].AsInt() != static_cast<int>(eGoodsType::CharacterPiece)) continue;
        if (building["goods_price"].AsInt() != character["id"].AsInt()) continue;
        const int piece = building["orders"].AsInt();
        // Pieces count from 0, so a puzzle of 9 has pieces 0 to 8. The character's piece_kind must
        // also be exactly 1.
        Expect(kind == 1 && piece >= 0 && piece < pieces, building, "the character's puzzle has no such piece");
      }
    }
  }

  void CheckOffers() {
    for (const Value& item : Rows("MST_ITEM")) {
      // An item with a random_id is not sold and needs no offers. For the others, item_price in
      // MST_ITEM_SHOP holds the item's id, and exactly two rows must name it: a third is a fault
      // too.
      const bool forSale = item["random_id"].AsInt() == 0;
      Expect(!forSale || Count({"MST_ITEM_SHOP", "item_price"}, item["id"].AsInt()) == kOffersPerItem, item,
             "an item needs two offers in MST_ITEM_SHOP");
    }
  }

  void CheckAttendance() {
    // Maps an event's id to its number of days.
    static const std::map<int, int> kCalendarDays = {{1, 7}, {2, 14}, {3, 30}};
    std::map<int, int> days;
    for (const Value& row : Rows("mst_attendance_event")) {
      // A new event starts at 0 and is raised before the comparison, so its first row must be day
      // 1. Counting per event lets rows of different events be mixed.
      Expect(row["day_id"].AsInt() == ++days[row["event_id"].AsInt()], row, "an event's days must count up from 1");
    }
    // Comparing whole maps catches a missing event, an extra one and a wrong number of days at
    // once.
    if (days == kCalendarDays) return;
    faults_.push_back(sheets_.at("mst_attendance_event").file + ":1: events 1, 2 and 3 must have 7, 14 and 30 days");
  }

  const Sheets& sheets_;
  const engine::AssetCatalog& catalog_;
  std::vector<std::string> faults_;
};

}  // namespace

// An empty result means that no rule was broken.
std::vector<std::string> CheckMasterData(const Sheets& sheets, const engine::AssetCatalog& catalog) {
  return Checker(sheets, catalog).Run();
}

}  // namespace content
