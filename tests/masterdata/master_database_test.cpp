/*
 * Checks DataManager's static getters against the SQLite image packed in the shipped asset bundle.
 * Several tests open that image, change it with raw SQL on the connection they get back, and then
 * watch which rows, gaps, exceptions and log lines the getters produce. The open database belongs
 * to DataManager and not to a test object, so an edit shows up in the next getter call. Other
 * tests cover how an image is accepted, refused or replaced, and what is read when none is open.
 */
#include "masterdata/master_database.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/io/bundle.h"
#include "engine/io/files.h"
#include "masterdata/data_manager.h"
#include "masterdata/query_executers.h"
#include "masterdata/schema.h"
#include "support/engine_test.h"

namespace MyData::Data {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class MasterDataTest : public test_support::EngineTest {
 protected:
  static std::string ShippedImage() {
    return Bundle::Open(Files::Read(Paths::Current().data / "AssetBundle/db").value())->LoadAsset("SqliteData").value();
  }
  static SqliteDatabase& OpenShipped() { return DataManager::OpenDB(ShippedImage())->connection(); }

  Log::Capture log;
};

// Getters by a full key return an optional and getters by part of a key return a vector. These two
// overloads turn both into a vector, so that one macro can compare either kind.
template <class Row>
std::vector<Row> AsRows(std::vector<Row> rows) {
  return rows;
}

template <class Row>
std::vector<Row> AsRows(const std::optional<Row>& row) {
  // An empty optional becomes an empty vector, so a row that is not found fails the comparison
  // instead of being dereferenced.
  return row ? std::vector{*row} : std::vector<Row>();
}

// Every row must be found by its own key, and every partial key must select exactly the rows that have it.
TEST_F(MasterDataTest, EveryGetterAnswersFromTheShippedDatabase) {
  OpenShipped();
  int getters = 0;
// For each row of the table, the expected answer is the whole table reduced to the rows with the
// same key, in table order. The lambda's parameter must be called row, because the key arguments
// are written as row.a and are expanded twice: inside the lambda and in the getter call.
#define EXPECT_ROWS(Table, getter, ...)                                                  \
  ++getters;                                                                             \
  for (const Table& row : DataManager::Get##Table##s()) {                                \
    std::vector<Table> expected = DataManager::Get##Table##s();                          \
    const auto key = [](const Table& row) { return std::tuple(__VA_ARGS__); };           \
    std::erase_if(expected, [&](const Table& other) { return key(other) != key(row); }); \
    EXPECT_TRUE(AsRows(DataManager::getter(__VA_ARGS__)) == expected) << #getter;        \
  }
// Adds one to the count for the getter of the whole table, and EXPECT_ROWS adds another for the
// getter by full key. The check for emptiness matters because the loop over the rows would pass an
// empty table without testing anything.
#define EXPECT_TABLE(Table, ...)                                \
  ++getters;                                                    \
  EXPECT_FALSE(DataManager::Get##Table##s().empty()) << #Table; \
  EXPECT_ROWS(Table, Get##Table, __VA_ARGS__)
// The getter's name is pasted together from the table and the key: review_stage with id gives
// Getreview_stage_id(row.id).
#define EXPECT_BY_ONE(Table, a) EXPECT_ROWS(Table, Get##Table##_##a, row.a)
#define EXPECT_BY_TWO(Table, a, b) EXPECT_ROWS(Table, Get##Table##_##a##_##b, row.a, row.b)
// Columns expand to nothing, since only the tables and their keys are needed here.
#define COLUMN(Type, name)
#define SINGLE_KEY_TABLE(Table, a, ...) EXPECT_TABLE(Table, row.a)
#define DOUBLE_KEY_TABLE(Table, a, b, ...) \
  EXPECT_TABLE(Table, row.a, row.b) EXPECT_BY_ONE(Table, a) EXPECT_BY_ONE(Table, b)
// A table counts 2 getters with one key, 4 with two keys (2 + 2) and 8 with three (2 + 3 single
// keys + 3 pairs).
#define TRIPLE_KEY_TABLE(Table, a, b, c, ...) \
  EXPECT_TABLE(Table, row.a, row.b, row.c)    \
  EXPECT_BY_ONE(Table, a)                     \
  EXPECT_BY_ONE(Table, b)                     \
  EXPECT_BY_ONE(Table, c) EXPECT_BY_TWO(Table, a, b) EXPECT_BY_TWO(Table, a, c) EXPECT_BY_TWO(Table, b, c)
#include "masterdata/records/tables.def"
  // The macros test only what the list of tables contains, so these fixed totals are what notices
  // a table that drops out of it. A new table raises the first by 2, 4 or 8 and the second by 1.
  EXPECT_EQ(getters, 150);
  EXPECT_THAT(AllTables(), SizeIs(45));
}

TEST_F(MasterDataTest, RecordsHoldTheValuesOfTheSource) {
  const mst_character pip = DataManager::Getmst_character(201101).value();
  EXPECT_EQ(pip.char_name_id, "char_201101");
  EXPECT_EQ(pip.ver, 1);
  EXPECT_FLOAT_EQ(pip.lv_up_add_percent, 0.5f);
  EXPECT_EQ(DataManager::Getmst_character_skill(pip.skill1_id)->block_kind, eBlockKind::Big);
  EXPECT_EQ(DataManager::Getmst_product_prices().front().google_price_en, 0.99f);
  EXPECT_THAT(DataManager::GetMST_ITEM_item_kind(eItemKind::Ready), testing::Contains(Field(&MST_ITEM::id, 110010)));
  EXPECT_EQ(MST_ITEM::GetKey2Type(), typeid(eItemKind));
  EXPECT_EQ(language::GetKey2Type(), typeid(std::string));
}

TEST_F(MasterDataTest, AMissingRowIsReportedAndLeavesNoStatementOpen) {
  SqliteDatabase& database = OpenShipped();
  EXPECT_EQ(DataManager::Getmst_character(7), std::nullopt);
  EXPECT_THAT(log.text(), HasSubstr("FROM mst_character WHERE id = 7"));
  EXPECT_THAT(DataManager::Getmst_stage_stage_index(0), IsEmpty());

  // With NULL in an integer column no row can be read, so the getter by key and the list both come
  // back empty after giving up in the middle of a row.
  database.Run("UPDATE mst_character SET grade = NULL");
  EXPECT_EQ(DataManager::Getmst_character(201101), std::nullopt);
  EXPECT_THAT(DataManager::Getmst_characters(), IsEmpty());
  EXPECT_NO_THROW(database.Run("DROP TABLE mst_character"));  // A statement in mid-read would lock the table.
}

TEST_F(MasterDataTest, AnIntegerPastThirtyTwoBitsIsUnreadable) {
  SqliteDatabase& database = OpenShipped();
  // Cut down to 32 bits this would be 3, a believable grade. The row has to go missing instead,
  // while 2147483647, the largest 32-bit value, is still read.
  database.Run("UPDATE mst_character SET grade = 4294967299 WHERE id = 201101");  // 2^32 + 3
  EXPECT_EQ(DataManager::Getmst_character(201101), std::nullopt);
  database.Run("UPDATE mst_character SET grade = 2147483647 WHERE id = 201101");
  EXPECT_EQ(DataManager::Getmst_character(201101)->grade, 2147483647);
}

TEST_F(MasterDataTest, RowsKeepTheirStoredOrder) {
  SqliteDatabase& database = OpenShipped();
  database.Run("DELETE FROM review_stage");
  // The two rows with id 9 stand apart and their stages fall from 30 to 10, so sorting by id or by
  // stage would change the result.
  database.Run("INSERT INTO review_stage VALUES (9, 1, 30), (2, 1, 30), (9, 1, 10)");
  const auto id = [](int id) { return Field(&review_stage::id, id); };
  const auto stage = [](int stage) { return Field(&review_stage::stage, stage); };
  EXPECT_THAT(DataManager::Getreview_stages(), ElementsAre(id(9), id(2), id(9)));
  EXPECT_THAT(DataManager::Getreview_stage_id(9), ElementsAre(stage(30), stage(10)));
}

TEST_F(MasterDataTest, TextKeysAreNeverReadAsSql) {
  SqliteDatabase& database = OpenShipped();
  // SQLite takes a name in double quotes for a column, so this key pasted in such quotes would
  // compare the column with itself and match. The next key would do the same by closing a
  // single-quoted text.
  EXPECT_THAT(DataManager::Getmst_product_price_id_google_id(1, "google_id"), IsEmpty());
  EXPECT_THAT(DataManager::Getmst_product_price_google_id("' OR '1'='1"), IsEmpty());

  // Holds both kinds of quote and a format placeholder, so it survives only if it is bound as a
  // value and not formatted into the query.
  const std::string awkward = "a\"b'c{0}";
  database.Run("INSERT INTO string_table_Intro VALUES (?, 1, 'found')", awkward);
  EXPECT_EQ(DataManager::Getstring_table_Intro(awkward)->str, "found");
  EXPECT_TRUE(DataManager::string_table_IsKey(awkward, "Intro"));
  EXPECT_FALSE(DataManager::string_table_IsKey("absent", "Intro"));
  EXPECT_THROW(DataManager::string_table_IsKey("title", "CN"), SqliteError);
  EXPECT_THAT(log.text(), HasSubstr("Not found textAsset. path : SqliteQuery/SelectSingleKey/string_table_CN"));
}

// Whatever the kind of read, a row with a value of the wrong kind is missing and the others are there; each such row
// is logged once, however often it is asked for.
TEST_F(MasterDataTest, AnUnreadableRowIsMissingFromEveryKindOfReadAndLoggedOnce) {
  SqliteDatabase& database = OpenShipped();
  // Counted before the edits, so that the expectations below do not depend on how many rows are
  // shipped.
  const size_t rows = DataManager::Getmst_attendance_events().size();
  const size_t ofEvent = DataManager::Getmst_attendance_event_event_id(1).size();
  // A number is the right kind of value for an enum column, so this row stays readable and keeps
  // 77. The three edits after it put text or NULL into goods_vol and make their rows unreadable.
  database.Run("UPDATE mst_attendance_event SET goods_type = 77 WHERE id = 1");
  database.Run("UPDATE mst_attendance_event SET goods_vol = 'many' WHERE id = 3");
  database.Run("UPDATE mst_attendance_event SET goods_vol = NULL WHERE id = 4");
  database.Run("UPDATE mst_character_randombox SET goods_vol = 'fifty' WHERE id = 12001");

  // Each round meets the same three bad rows through several getters, so reports made per read
  // would far exceed the three expected at the end.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(static_cast<int>(DataManager::Getmst_attendance_events().front().goods_type), 77);
    EXPECT_THAT(DataManager::Getmst_attendance_events(), SizeIs(rows - 2));
    EXPECT_THAT(DataManager::Getmst_attendance_event_event_id(1), SizeIs(ofEvent - 2));
    EXPECT_THAT(DataManager::Getmst_attendance_event_day_id_event_id(3, 1), IsEmpty());
    EXPECT_EQ(DataManager::Getmst_attendance_event(3, 3, 1), std::nullopt);
    EXPECT_EQ(DataManager::Getmst_character_randombox(12001), std::nullopt);
    EXPECT_TRUE(DataManager::Getmst_character_randombox(11001));
  }
  const std::string text = log.text();
  const auto reports = [&text](std::string_view row) {
    size_t count = 0;
    for (size_t at = text.find(row); at != std::string::npos; at = text.find(row, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(reports("wrong kind of value in goods_vol"), 3u) << text;
  EXPECT_EQ(reports("cannot be read and counts as missing"), 3u);
}

TEST_F(MasterDataTest, AnOpenDatabaseIsReplacedOnlyAfterItIsCleared) {
  SqliteDatabase other = SqliteDatabase::FromImage(ShippedImage());
  other.Run("UPDATE MST_CONFIG SET heart_buy_one = 777");
  OpenShipped();
  // The call succeeds but keeps the database that is already open, so the marker value 777 is not
  // seen yet.
  EXPECT_NE(DataManager::OpenDB(other.Image()), nullptr);
  EXPECT_NE(DataManager::GetMST_CONFIG(1)->heart_buy_one, 777);

  Object& holder = Object::Create("Data");
  holder.Add<DataManager>();
  // Switching off the object that holds a DataManager clears the open database, and only then does
  // the next OpenDB take the other image.
  holder.SetActive(false);
  DataManager::OpenDB(other.Image());
  EXPECT_EQ(DataManager::GetMST_CONFIG(1)->heart_buy_one, 777);
}

TEST_F(MasterDataTest, AnUnusableImageIsRefused) {
  const std::string image = ShippedImage();
  SqliteDatabase withoutConfig = SqliteDatabase::FromImage(image);
  // Leaves a sound database without a config row of id 1, which OpenDB refuses like the broken
  // ones.
  withoutConfig.Run("UPDATE MST_CONFIG SET id = 2");
  std::string damaged = image;
  // Overwrites the last 2048 bytes and keeps the length, so the damage cannot be told from the
  // size.
  damaged.replace(image.size() - 2048, 2048, 2048, '\xff');

  for (const std::string& bytes :
       {std::string(), std::string("no database"), image.substr(0, image.size() / 2), damaged, withoutConfig.Image()}) {
    EXPECT_EQ(DataManager::OpenDB(bytes), nullptr) << bytes.size();
  }
  EXPECT_THAT(log.text(), HasSubstr("OPenDB Failed :: "));
  // The refusals before it leave nothing open that would stand in the way of a good image.
  EXPECT_NE(DataManager::OpenDB(image), nullptr);
}

TEST_F(MasterDataTest, TheFallbackFileIsNeitherWrittenNorCreated) {
  // No image has been opened, so the getters answer from the fallback file, and dropping the
  // tables must not reach it.
  DataManager::DropAllTables();
  EXPECT_THAT(DataManager::Getmst_stages(), testing::Not(IsEmpty()));

  DataManager::ClearDB();
  Paths::Current().data = home.path();
  // The directory has to exist, or a failure to create the file would prove nothing. With the file
  // absent, the list getter returns no rows while the getter by key throws.
  std::filesystem::create_directories(Common::DbFilePath().parent_path());
  EXPECT_THAT(DataManager::Getmst_stages(), IsEmpty());
  EXPECT_THROW(DataManager::GetMST_CONFIG(1), SqliteError);
  EXPECT_FALSE(std::filesystem::exists(Common::DbFilePath()));
}

TEST_F(MasterDataTest, DeveloperToolsRebuildAndFillTheOpenImage) {
  OpenShipped();
  DataManager::Init();
  EXPECT_THAT(DataManager::Getmst_stages(), IsEmpty());

  // The second line repeats the key of the first. Its failure is logged with index 1, counted from
  // 0, and ends the insertion, so chapter 2 is never stored.
  DataManager::InsertTable(DataManager::LoadText(Common::InsertQueryDirectoryPath, "chapter_boss").value(),
                           "1, 1, 'Pig'\n1, 1, 'Twin'\n2, 1, 'Never'");
  EXPECT_THAT(log.text(), HasSubstr("data line index : 1, data : 1, 1, 'Twin'"));
  // Line breaks and blank lines after the statement are accepted. The NULL name is later printed
  // as a single space.
  SQEInsert().Execute("INSERT INTO chapter_boss VALUES (3, 1, NULL)\r\n\r\n");
  DataManager::SelectAllDatas();
  EXPECT_THAT(log.text(), HasSubstr("chapter : 1\nver : 1\nboss_resource_name : Pig\n"));
  EXPECT_THAT(log.text(), HasSubstr("chapter : 3\nver : 1\nboss_resource_name :  \n"));
  EXPECT_EQ(DataManager::Getchapter_boss(2), std::nullopt);
}

TEST(CommonTest, ReadsTheTypeNamesOfSheets) {
  // The prefix C_ is ignored when the kind is looked up. An enum column has no kind of its own,
  // and EnumOfType gives its name without the prefix.
  EXPECT_EQ(Common::KindOfType("C_BIGINT"), ColumnKind::Integer);
  EXPECT_EQ(Common::KindOfType("DESC"), ColumnKind::Text);
  EXPECT_EQ(Common::KindOfType("C_eGoodsType"), std::nullopt);
  EXPECT_EQ(Common::EnumOfType("C_eGoodsType"), "eGoodsType");
  EXPECT_EQ(Common::EnumOfType("INT"), std::nullopt);
}

}  // namespace
}  // namespace MyData::Data
