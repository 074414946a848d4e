/*
 * Turns the table descriptions of tables.def into schemas, and the schemas into the SQL text of
 * each kind of statement. `AllTables` expands the descriptions once; `MakeQueryTexts` walks that
 * list and files each text under its folder followed by the table's name. `LoadQueryText` builds
 * this map at its first call and looks up the same joined path, and `RequireQueryText` turns a
 * failed lookup into an exception. Nothing here touches a database: the texts carry marks such as
 * "{0}" that the caller still has to replace.
 */
#include "masterdata/schema.h"

#include <unordered_map>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "masterdata/records/enums.h"
#include "masterdata/sqlite.h"

namespace MyData {
namespace {

using engine::Format;

template <class T>
ColumnSchema DescribeColumn(std::string_view name) {
  // The enum test has to return first: `std::is_integral_v` is false for an enum, so the last line
  // would call it Real.
  if constexpr (std::is_enum_v<T>) return {name, ColumnKind::Integer, &engine::EnumTable::Of<T>()};
  if constexpr (std::is_same_v<T, std::string>) return {name, ColumnKind::Text};
  return {name, std::is_integral_v<T> ? ColumnKind::Integer : ColumnKind::Real};
}

// A kind of keyed select: the tables that have it, by their number of keys, and the keys that it compares.
struct KeyedSelect {
  std::string_view folder;
  size_t keyCount;
  // Zero-based positions in `TableSchema::keys`, so each must be less than `keyCount`.
  std::vector<int> keys;
};

std::vector<KeyedSelect> KeyedSelects() {
  return {{Common::SelectSingleKeyQueryResourcesDirectoryPath, 1, {0}},
          {Common::SelectDoubleKeyQueryResourcesDirectoryPath, 2, {0, 1}},
          {Common::SelectTripleKeyQueryResourcesDirectoryPath, 3, {0, 1, 2}},
          {Common::SelectSingleKey_1_of_2_QueryResourcesDirectoryPath, 2, {0}},
          {Common::SelectSingleKey_2_of_2_QueryResourcesDirectoryPath, 2, {1}},
          {Common::SelectSingleKey_1_of_3_QueryResourcesDirectoryPath, 3, {0}},
          {Common::SelectSingleKey_2_of_3_QueryResourcesDirectoryPath, 3, {1}},
          {Common::SelectSingleKey_3_of_3_QueryResourcesDirectoryPath, 3, {2}},
          {Common::SelectDoubleKey_1_2_of_3_QueryResourcesDirectoryPath, 3, {0, 1}},
          {Common::SelectDoubleKey_1_3_of_3_QueryResourcesDirectoryPath, 3, {0, 2}},
          {Common::SelectDoubleKey_2_3_of_3_QueryResourcesDirectoryPath, 3, {1, 2}}};
}

// Callers take rows by position, so every select keeps the stored order whichever index serves it.
std::string SelectText(const TableSchema& table, const std::vector<int>& keys) {
  std::string condition;
  // The marks count the compared keys, not the table's keys. For keys a, b, c and positions {0, 2}
  // the condition is " WHERE a = {0} AND c = {1}". The mark is appended outside `Format`, which
  // would otherwise take it for one of its own. Without keys the condition stays empty and the
  // select takes the whole table.
  for (size_t i = 0; i < keys.size(); ++i) {
    condition += Format(" {0} {1} = ", i == 0 ? "WHERE" : "AND", table.keys[keys[i]]) + "{" + std::to_string(i) + "}";
  }
  return Format("SELECT * FROM {0}{1} ORDER BY rowid", table.name, condition);
}

// The key is UNIQUE and not PRIMARY: an integer primary key would replace the stored order with its own.
std::string CreateText(const TableSchema& table) {
  std::string columns;
  // Each column brings its own trailing comma, which the UNIQUE clause then needs in front of it:
  // "a INT, b TEXT, UNIQUE (a)".
  for (const ColumnSchema& column : table.columns) {
    const char* type = column.kind == ColumnKind::Text ? "TEXT" : column.kind == ColumnKind::Real ? "REAL" : "INT";
    columns += Format("{0} {1}, ", column.name, type);
  }
  return Format("CREATE TABLE {0} ({1}UNIQUE ({2}))", table.name, columns,
                engine::Join({table.keys.begin(), table.keys.end()}, ", "));
}

std::unordered_map<std::string, std::string> MakeQueryTexts() {
  std::unordered_map<std::string, std::string> texts;
  const std::vector<KeyedSelect> selects = KeyedSelects();
  for (const TableSchema& table : AllTables()) {
    const std::string name(table.name);
    const auto add = [&](std::string_view folder, std::string text) {
      texts[std::string(folder) + name] = std::move(text);
    };
    add(Common::CreateTableQueryDirectoryPath, CreateText(table));
    add(Common::DropTableQueryDirectoryPath, "DROP TABLE IF EXISTS " + name);
    // One mark stands for the whole list of values. As no columns are named, the list needs a
    // value for every column, in the order of the description.
    add(Common::InsertQueryDirectoryPath, "INSERT INTO " + name + " VALUES ({0})");
    add(Common::SelectQueryResourcesDirectoryPath, SelectText(table, {}));
    for (const KeyedSelect& select : selects) {
      // A table gets just the selects made for its number of keys, so asking a single-key table
      // for a two-key select finds nothing. With two keys a table has seven texts: the four above
      // and three keyed selects.
      if (select.keyCount == table.keys.size()) add(select.folder, SelectText(table, select.keys));
    }
  }
  return texts;
}

}  // namespace

const std::vector<TableSchema>& AllTables() {
  using namespace Data;
  static const std::vector<TableSchema> tables = {
#define COLUMN(Type, name) DescribeColumn<Type>(#name),
#define SINGLE_KEY_TABLE(Table, a, ...) {#Table, {#a}, {__VA_ARGS__}},
#define DOUBLE_KEY_TABLE(Table, a, b, ...) {#Table, {std::string_view(#a), #b}, {__VA_ARGS__}},
#define TRIPLE_KEY_TABLE(Table, a, b, c, ...) {#Table, {#a, #b, #c}, {__VA_ARGS__}},
#include "masterdata/records/tables.def"
  };
  return tables;
}

std::optional<std::string_view> LoadQueryText(std::string_view folder, std::string_view table) {
  // Not changed after it is built, which is why views into its texts can be handed out.
  static const auto texts = MakeQueryTexts();
  const std::string path = std::string(folder).append(table);
  const auto found = texts.find(path);
  if (found != texts.end()) return found->second;
  engine::Log::Error("Not found textAsset. path : " + path);
  return std::nullopt;
}

std::string_view RequireQueryText(std::string_view folder, std::string_view table) {
  const std::optional<std::string_view> text = LoadQueryText(folder, table);
  // The failed lookup has already been logged by then, so a missing query shows up both in the log
  // and as the exception.
  if (!text) throw SqliteError(Format("no query {0}{1}", folder, table));
  return *text;
}

}  // namespace MyData
