/*
 * Checks a connection and runs the reads behind the getters. Each read looks up a query text by
 * folder and table, lets SQESelect bind the keys, and turns rows into records through a callback.
 * Bad rows are dealt with in that callback, so the errors caught here come from the statement or
 * the connection.
 */
#include "masterdata/master_database.h"

#include "engine/base/log.h"
#include "masterdata/query_executers.h"
#include "masterdata/schema.h"

namespace MyData::Data {
namespace {

constexpr int kConfigRow = 1;

}  // namespace

MasterDatabase::MasterDatabase(SqliteDatabase connection) : connection_(std::move(connection)) {
  SqliteQuery check = connection_->Query("PRAGMA quick_check");
  if (!check.Step() || check.GetText("quick_check") != "ok") throw SqliteError("the master database is damaged");
  // An unreadable configuration row counts as missing, so it is refused here too.
  if (!GetMST_CONFIG(kConfigRow)) throw SqliteError("the master database has no configuration row");
}

SqliteDatabase& MasterDatabase::connection() {
  if (!connection_) throw SqliteError("no master database is open");
  return *connection_;
}

#define GETTER(Result, Name, Read, parameters, arguments) \
  Result MasterDatabase::Name parameters { return Read arguments; }
#include "masterdata/getters.def"

bool MasterDatabase::ContainKey(std::string_view table, SqlValue key) {
  const std::string_view text = RequireQueryText(Common::SelectSingleKeyQueryResourcesDirectoryPath, table);
  // One step is enough to know. Unlike SelectOne, this logs no warning when the key is absent.
  return SQESelect::Start(connection(), text, {&key, 1}).Step();
}

void MasterDatabase::ReportUnreadable(std::string_view table, const SqliteQuery& query, const SqliteError& error) {
  const std::string row = query.DescribeRow();
  // The table and the row's values form the identity, so two rows with equal values in one table
  // are reported once.
  if (!reported_.insert(engine::Format("{0}\n{1}", table, row)).second) return;
  engine::Log::Error("A row of {0} cannot be read and counts as missing: {1}\n{2}", table, error.what(), row);
}

void MasterDatabase::SelectOne(std::string_view folder, std::string_view table, Keys keys, const RowReader& read) {
  SQESelect::Execute(connection(), RequireQueryText(folder, table), keys, read);
}

void MasterDatabase::SelectMany(std::string_view folder, std::string_view table, Keys keys, const RowReader& read) {
  try {
    SQESelect::ExecuteForMulti(connection(), RequireQueryText(folder, table), keys, read);
  } catch (const SqliteError& error) {
    // Reads with no key or one key end here with the rows already passed to `read`; a two-key read
    // passes the error on to its caller.
    if (keys.size() > 1) throw;
    engine::Log::Error(error.what());
  }
}

}  // namespace MyData::Data
