#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "masterdata/common.h"
#include "masterdata/records/records.h"
#include "masterdata/sqlite.h"

namespace MyData::Data {

/// One connection to the master data, with the getters of every table (see getters.def). It needs no running game and
/// serves one thread at a time: the game has one behind `DataManager`, the server its own.
///
/// Rows come in their stored order, as independent copies. A row with a value that its record cannot hold (text or NULL
/// for a number, a number past its range) counts as missing from every read, and is logged once. When the statement
/// itself fails, a read of all rows or by one key column logs it and returns the rows before; every other read throws
/// `SqliteError`.
class MasterDatabase {
 public:
  /// Without a connection: every read fails.
  MasterDatabase() = default;
  /// Throws `SqliteError` unless the database is intact and holds the configuration row.
  explicit MasterDatabase(SqliteDatabase connection);

  bool IsOpen() const { return connection_.has_value(); }
  /// Throws `SqliteError` when there is none.
  SqliteDatabase& connection();

#define GETTER(Result, Name, Read, parameters, arguments) Result Name parameters;
#include "masterdata/getters.def"

  /// Whether a single-key table has a row with that key.
  bool ContainKey(std::string_view table, SqlValue key);

  // The generic reads behind the getters.

  template <AData Row>
  std::vector<Row> GetDatas() {
    return ReadRows<Row>(Common::SelectQueryResourcesDirectoryPath, {});
  }

  template <ASingleKeyData Row>
  std::optional<Row> GetData(SqlValue key) {
    return ReadRow<Row>(Common::SelectSingleKeyQueryResourcesDirectoryPath, {key});
  }
  template <ADoubleKeyData Row>
  std::optional<Row> GetData(SqlValue key1, SqlValue key2) {
    return ReadRow<Row>(Common::SelectDoubleKeyQueryResourcesDirectoryPath, {key1, key2});
  }
  template <ATripleKeyData Row>
  std::optional<Row> GetData(SqlValue key1, SqlValue key2, SqlValue key3) {
    return ReadRow<Row>(Common::SelectTripleKeyQueryResourcesDirectoryPath, {key1, key2, key3});
  }

#define PARTIAL_KEY_READ(Concept, count, which)                                                     \
  template <Concept Row>                                                                            \
  std::vector<Row> Get##count##Data_##which(const auto&... keys) {                                  \
    return ReadRows<Row>(Common::Select##count##_##which##_QueryResourcesDirectoryPath, {keys...}); \
  }
  PARTIAL_KEY_READ(ADoubleKeyData, SingleKey, 1_of_2)
  PARTIAL_KEY_READ(ADoubleKeyData, SingleKey, 2_of_2)
  PARTIAL_KEY_READ(ATripleKeyData, SingleKey, 1_of_3)
  PARTIAL_KEY_READ(ATripleKeyData, SingleKey, 2_of_3)
  PARTIAL_KEY_READ(ATripleKeyData, SingleKey, 3_of_3)
  PARTIAL_KEY_READ(ATripleKeyData, DoubleKey, 1_2_of_3)
  PARTIAL_KEY_READ(ATripleKeyData, DoubleKey, 1_3_of_3)
  PARTIAL_KEY_READ(ATripleKeyData, DoubleKey, 2_3_of_3)
#undef PARTIAL_KEY_READ

 private:
  using Keys = std::initializer_list<SqlValue>;
  using RowReader = std::function<void(SqliteQuery&)>;

  template <AData Row>
  std::optional<Row> ReadRow(std::string_view folder, Keys keys) {
    std::optional<Row> row;
    SelectOne(folder, Row::kTableName, keys, [this, &row](SqliteQuery& query) { row = Record<Row>(query); });
    return row;
  }

  template <AData Row>
  std::vector<Row> ReadRows(std::string_view folder, Keys keys) {
    std::vector<Row> rows;
    SelectMany(folder, Row::kTableName, keys, [this, &rows](SqliteQuery& query) {
      if (std::optional<Row> row = Record<Row>(query)) rows.push_back(std::move(*row));
    });
    return rows;
  }

  /// The query's current row, or nothing when it cannot be read.
  template <AData Row>
  std::optional<Row> Record(SqliteQuery& query) {
    Row row = Row::GetInstance();
    try {
      row.SetData(query);
      return row;
    } catch (const SqliteError& error) {
      ReportUnreadable(Row::kTableName, query, error);
      return std::nullopt;
    }
  }
  void ReportUnreadable(std::string_view table, const SqliteQuery& query, const SqliteError& error);

  void SelectOne(std::string_view folder, std::string_view table, Keys keys, const RowReader& read);
  void SelectMany(std::string_view folder, std::string_view table, Keys keys, const RowReader& read);

  std::optional<SqliteDatabase> connection_;
  // The unreadable rows that have been reported, by table and values, so that each is logged once whichever reads
  // meet it and however often.
  std::set<std::string, std::less<>> reported_;
};

}  // namespace MyData::Data
