/*
 * Runs query texts, either on a given database or on the game's own. Selects with keys turn the
 * text's marks into SQLite parameters and bind the values. The overloads that use the game's
 * database log SqliteError instead of passing it on, while those given a database let it through
 * to the caller.
 */
#include "masterdata/query_executers.h"

#include "foundation/prelude.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"

namespace MyData {
namespace {

SqliteDatabase& GameDatabase() {
  Data::MasterDatabase* master = Data::DataManager::OpenDb();
  if (!master) throw SqliteError("no master database is open");
  return master->connection();
}

// "{0}" becomes the parameter "?1", and so on.
std::string MarksToParameters(std::string_view text) {
  std::string sql(text);
  // "a = {0} AND b = {1}" becomes "a = ?1 AND b = ?2", since SQLite counts parameters from 1. A
  // mark is exactly three characters with one digit, and adding 1 to that digit works for "{0}" to
  // "{8}". The size check keeps the replacement inside the text.
  for (size_t at = sql.find('{'); at != std::string::npos && at + 2 < sql.size(); at = sql.find('{', at)) {
    sql.replace(at, 3, {'?', static_cast<char>(sql[at + 1] + 1)});
  }
  return sql;
}

}  // namespace

void ASqliteQueryExecuter::Execute(std::string_view text) const {
  try {
    Execute(GameDatabase(), text);
  } catch (const SqliteError& error) {
    Log::Error(error.what());
  }
}

void SQESelect::Execute(SqliteDatabase& database, std::string_view text) const {
  for (SqliteQuery query = database.Query(text); query.Step();) Log::Info(query.DescribeRow());
}

bool SQESelect::Execute(SqliteDatabase& database, std::string_view text, std::span<const SqlValue> keys,
                        const RowReader& read) {
  SqliteQuery query = Start(database, text, keys);
  // True means that a row was found, even if `read` could not make a record of it. Further rows
  // are not looked at.
  if (query.Step()) {
    read(query);
    return true;
  }
  std::vector<FormatArg> shownKeys;
  // The keys are unwrapped only for the warning, which shows the text with its marks filled in.
  for (const SqlValue& key : keys) std::visit([&](auto value) { shownKeys.emplace_back(value); }, key.value);
  Log::Warning("No row : " + FormatList(text, shownKeys));
  return false;
}

void SQESelect::ExecuteForMulti(SqliteDatabase& database, std::string_view text, std::span<const SqlValue> keys,
                                const RowReader& read) {
  for (SqliteQuery query = Start(database, text, keys); query.Step();) read(query);
}

SqliteQuery SQESelect::Start(SqliteDatabase& database, std::string_view text, std::span<const SqlValue> keys) {
  return database.QueryWith(MarksToParameters(text), keys);
}

void SQEStatement::Execute(SqliteDatabase& database, std::string_view text) const { database.Run(text); }

void SQEInsert::Execute(SqliteDatabase& database, std::string_view text) const {
  // Splitting at line ends means that a statement must fit on one line. "\r\n" becomes two breaks,
  // and the empty line between them is skipped.
  for (const std::string& line : Split(ReplaceAll(text, "\r", "\n"), '\n')) {
    if (line.empty()) continue;
    Log::Info("Insert Data : " + line);
    database.Run(line);
  }
}

void SQEInsert::Execute(std::string_view queryText, std::string_view dataText) const {
  Log::Info("Insert Data : {0}", dataText);
  const std::vector<std::string> lines = Split(dataText, '\n');
  for (size_t index = 0; index < lines.size(); ++index) {
    if (Trim(lines[index]).empty()) continue;
    // The line enters the SQL as it stands, untrimmed, so it must already be written as SQL
    // values: with "VALUES ({0})", the line "1, 'a'" gives "VALUES (1, 'a')".
    const std::string statement = ReplaceAll(queryText, "{0}", lines[index]);
    try {
      // Fetching the database inside the try means that a missing one is reported like a failed
      // insert.
      GameDatabase().Run(statement);
    } catch (const SqliteError& error) {
      Log::Error("Query : " + statement);
      // The index starts at 0 and counts blank lines. The lines before it have already run.
      Log::Error("Insert query fail. query : {0}, data line index : {1}, data : {2}", queryText, index, lines[index]);
      Log::Error("Look for duplicate keys, and for enumeration values that are not written as numbers.");
      Log::Error(error.what());
      return;
    }
  }
}

}  // namespace MyData
