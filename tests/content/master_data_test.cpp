/*
 * Checks how master data is read from sheets and how contradictions between tables are found. The
 * parser tests feed short CSV texts to `ParseSheet` under the file name "f" and compare rows,
 * origins and fault messages. The consistency test goes the other way: it takes the compiled
 * database, applies one SQL change to a copy, turns the tables back into sheets and expects
 * `CheckMasterData` to report that change alone.
 */
#include <gmock/gmock.h>

#include "content/masterdata/checks.h"
#include "engine/base/paths.h"
#include "masterdata/master_database.h"

namespace content {
namespace {

using engine::Value;
using testing::ElementsAre;
using testing::HasSubstr;

// The name must match an entry of `AllTables` in its exact case, since the result of the search is
// dereferenced at once.
const MyData::TableSchema& Schema(std::string_view table) {
  return *std::ranges::find(MyData::AllTables(), table, &MyData::TableSchema::name);
}

TEST(MasterSheetTest, ReadsNamesQuotesDefaultsAndSidewaysTables) {
  // The row skips a note line and has CRLF ends. Doubled quotes inside a quoted cell stand for
  // one, so the name reads `a, "b"`. The cells that the sheet leaves out get defaults, which is 1
  // for `ver` and 0 for the others, and the fields come out in an order other than the sheet's.
  const Sheet capsules =
      ParseSheet(Schema("mst_capsule"), "# Note\r\nid, goods_type, capsule_name\r\n7, Ruby, \"a, \"\"b\"\"\"\r\n", "f");
  ASSERT_EQ(capsules.rows.size(), 1u);
  EXPECT_EQ(
      engine::DumpJson(capsules.rows[0]),
      R"({"id":7,"ver":1,"capsule_name":"a, \"b\"","capsule_id":0,"goods_type":2,"goods_price":0,"goods_vol":0})");

  const Sheet config = ParseSheet(Schema("MST_CONFIG"), "column, first, second\nid, 1, 2\ngold_exp, 5, 6", "f");
  ASSERT_EQ(config.rows.size(), 2u);
  EXPECT_EQ(config.rows[1]["gold_exp"].AsInt(), 6);
  EXPECT_EQ(config.rows[1]["gold_exp"].origin(), "f:3");
}

TEST(MasterSheetTest, NamesTheLineOfAFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"id, colour\n1, 2", "f:1: mst_capsule has no column 'colour'"},
      {"id, id\n1, 2", "f:1: the column id is named twice"},
      {"id, goods_vol\n\n1", "f:3: expected 2 cells"},
      {"id, goods_type\n1, Diamond", "f:2: 'Diamond' is no value"},
      {"id\n1.5", "f:2: '1.5' is no value"},
      {"id, capsule_name\n1, \"open", "f:2: a quote is not closed"},
  };
  for (const auto& [csv, fault] : cases) {
    EXPECT_THAT([&] { ParseSheet(Schema("mst_capsule"), csv, "f"); },
                testing::ThrowsMessage<engine::DataError>(HasSubstr(fault)));
  }
}

// Knows each name but one, so that a text counts as unknown just in the case that asks for it.
struct AllStringsButOne : engine::AssetCatalog {
  bool Has(std::string_view, std::string_view name) const override { return name != "no_such_text"; }
};

// The compiled tables after one change, as sheets whose lines are numbered by row.
Sheets SheetsAfter(const char* change) {
  // The change runs on a database built from the image, not on the compiled file, so the cases do
  // not affect each other.
  auto database =
      MyData::SqliteDatabase::FromImage(MyData::SqliteDatabase::OpenReadOnly(MyData::Common::DbFilePath()).Image());
  database.Run(change);
  Sheets sheets;
  for (const MyData::TableSchema& table : MyData::AllTables()) {
    Sheet& sheet = sheets[std::string(table.name)] = {&table, std::string(table.name), {}};
    for (auto query = database.Query("SELECT * FROM " + sheet.file + " ORDER BY rowid"); query.Step();) {
      Value& row = sheet.rows.emplace_back(Value::Map());
      // The size already includes the new row, so numbers start at 1 and the second row of
      // `mst_character` is "mst_character:2".
      row.SetOrigin(sheet.file, static_cast<int>(sheet.rows.size()));
      for (const auto& [name, kind, enumeration] : table.columns) {
        if (kind == MyData::ColumnKind::Integer) row.Set(name, query.GetInteger(name)).CopyOrigin(row);
        if (kind == MyData::ColumnKind::Text) row.Set(name, query.GetText(name)).CopyOrigin(row);
      }
    }
  }
  return sheets;
}

TEST(MasterChecksTest, FindsEachKindOfInconsistency) {
  const std::pair<const char*, const char*> cases[] = {
      {"UPDATE mst_character SET skill2_id = 999 WHERE rowid = 2",
       "mst_character:2: mst_character_skill has no id 999"},
      {"UPDATE MST_DAILY_REWARD SET goods_type = 11, goods_price = 5", "MST_DAILY_REWARD:1: MST_ITEM has no id 5"},
      {"UPDATE MST_DAILY_REWARD SET goods_vol = 0", "goods_vol must be positive"},
      {"UPDATE MST_QUEST SET quest_title = 'no_such_text' WHERE rowid = 3",
       "MST_QUEST:3: unknown string 'no_such_text'"},
      {"DELETE FROM mst_capsule WHERE id = 32001", "needs a row with id 32001"},
      {"UPDATE MST_CONFIG SET heart_charge_time = 0", "heart_charge_time must be positive"},
      {"UPDATE mst_stage SET chapter_index = 2 WHERE stage_index = 20", "expected stage 20 of chapter 1"},
      {"UPDATE mst_tutorial SET open_tuto = 1 WHERE rowid = 2",
       "mst_tutorial:2: an earlier row has the same open_tuto"},
      {"UPDATE mst_village_restore SET stage2 = stage1 WHERE id = 1", "already supplies a building"},
      {"UPDATE mst_village_restore SET orders = 4 WHERE id = 1", "no such piece"},
      {"DELETE FROM MST_ITEM_SHOP WHERE rowid = 1", "needs two offers"},
      {"DELETE FROM mst_attendance_event WHERE event_id = 1 AND day_id = 7", "7, 14 and 30 days"},
  };
  for (const auto& [change, fault] : cases) {
    // `ElementsAre` with one matcher allows exactly one fault, so this also fails if the unchanged
    // tables have a fault of their own.
    EXPECT_THAT(CheckMasterData(SheetsAfter(change), AllStringsButOne()), ElementsAre(HasSubstr(fault))) << change;
  }
}

}  // namespace
}  // namespace content
