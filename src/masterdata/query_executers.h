#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "masterdata/sqlite.h"

namespace MyData {

/// Runs statement texts of one kind. Executers hold no state.
class ASqliteQueryExecuter {
 public:
  virtual ~ASqliteQueryExecuter() = default;

  /// Runs the text on the game's master database. A failure is logged and goes no further.
  void Execute(std::string_view text) const;
  virtual void Execute(SqliteDatabase& database, std::string_view text) const = 0;
};

/// Runs selects.
class SQESelect : public ASqliteQueryExecuter {
 public:
  /// Makes a record of the query's current row.
  using RowReader = std::function<void(SqliteQuery&)>;

  using ASqliteQueryExecuter::Execute;
  /// Writes every row to the log.
  void Execute(SqliteDatabase& database, std::string_view text) const override;

  /// Reads the first row, with the keys bound at the text's marks. False, after a warning, when there is none.
  static bool Execute(SqliteDatabase& database, std::string_view text, std::span<const SqlValue> keys,
                      const RowReader& read);
  /// Reads every row.
  static void ExecuteForMulti(SqliteDatabase& database, std::string_view text, std::span<const SqlValue> keys,
                              const RowReader& read);
  /// The select with its keys bound, before its first row.
  static SqliteQuery Start(SqliteDatabase& database, std::string_view text, std::span<const SqlValue> keys);
};

// Keys are bound, never pasted into the text, so one executer serves any number and kind of them.
using SQESelectSingleKey = SQESelect;
using SQESelectDoubleKey = SQESelect;
using SQESelectTripleKey = SQESelect;

/// Runs one statement that gives no rows.
class SQEStatement : public ASqliteQueryExecuter {
 public:
  using ASqliteQueryExecuter::Execute;
  void Execute(SqliteDatabase& database, std::string_view text) const override;
};

using SQECreateTable = SQEStatement;
using SQEDropTable = SQEStatement;

/// Fills a table from a developer's own SQL.
class SQEInsert : public ASqliteQueryExecuter {
 public:
  using ASqliteQueryExecuter::Execute;
  /// Runs each line of the text as a statement.
  void Execute(SqliteDatabase& database, std::string_view text) const override;
  /// Runs the statement on the game's master database once for each line of data, which takes the place of its "{0}".
  /// Stops, with a report in the log, at the first line that fails.
  void Execute(std::string_view queryText, std::string_view dataText) const;
};

}  // namespace MyData
