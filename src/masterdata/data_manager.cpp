/*
 * Keeps the one database behind the static getters and opens it on demand. A read goes through
 * DatabaseForRead, which falls back to the plain file when no image was opened, and then to the
 * getter of the same name in MasterDatabase. The table tools instead fetch a query text for each
 * table and hand it to an executer, which finds the same database through OpenDb.
 */
#include "masterdata/data_manager.h"

#include "engine/scene/register.h"
#include "foundation/prelude.h"
#include "masterdata/master_database.h"
#include "masterdata/query_executers.h"
#include "masterdata/schema.h"

namespace MyData::Data {
namespace {

RunLocal<MasterDatabase> db_;

// `description` goes to the log once the database that `connect` gives has proved usable.
MasterDatabase* Open(const std::function<SqliteDatabase()>& connect, const std::string& description) {
  // Connecting and checking both happen before the assignment, so a failure leaves `db_` closed,
  // as the callers found it, and a later call can try again.
  try {
    *db_ = MasterDatabase(connect());
    Log::Info("OPenDB :: " + description);
    return &*db_;
  } catch (const SqliteError& error) {
    Log::Error(error.what());
    Log::Error("OPenDB Failed :: " + Common::DbFilePath().string());
    return nullptr;
  }
}

// Possibly without a connection, so that the read fails in its own way.
MasterDatabase& DatabaseForRead() {
  // The result may be null and is ignored on purpose: `connection()` then throws SqliteError
  // inside the read, which handles it like any failing statement.
  DataManager::OpenDb();
  return *db_;
}

void ExecuteForAllTables(const ASqliteQueryExecuter& executer, std::string_view folder) {
  for (const TableSchema& table : AllTables()) executer.Execute(RequireQueryText(folder, table.name));
}

}  // namespace

REGISTER_COMPONENT(DataManager);

MasterDatabase* DataManager::OpenDB(std::string_view bytes) {
  // An open database wins and the bytes are ignored. To switch to another image, call ClearDB
  // first.
  if (db_->IsOpen()) return &*db_;
  Log::Info("OpenDB");
  return Open([bytes] { return SqliteDatabase::FromImage(bytes); }, std::to_string(bytes.size()));
}

MasterDatabase* DataManager::OpenDb() {
  if (db_->IsOpen()) return &*db_;
  Log::Info("OpenDb");
  const std::filesystem::path file = Common::DbFilePath();
  return Open([&file] { return SqliteDatabase::OpenReadOnly(file); }, file.string());
}

// Also forgets which unreadable rows were reported, so they can be logged again. The next read
// opens the plain file unless OpenDB comes first.
void DataManager::ClearDB() { *db_ = MasterDatabase(); }

// Each entry of getters.def becomes a forwarder here; its `Read` part is used only in
// master_database.cpp.
#define GETTER(Result, Name, Read, parameters, arguments) \
  Result DataManager::Name parameters { return DatabaseForRead().Name arguments; }
#include "masterdata/getters.def"

bool DataManager::string_table_IsKey(std::string_view key, std::string_view languageCode) {
  return DatabaseForRead().ContainKey(std::string("string_table_").append(languageCode), key);
}

std::optional<std::string_view> DataManager::LoadText(std::string_view folder, std::string_view filename) {
  return LoadQueryText(folder, filename);
}

void DataManager::Init() {
  // Dropping comes first so that the create statements find no old tables. A statement that fails
  // is logged by its executer and the loop goes on.
  DropAllTables();
  CreateAllTables();
}

void DataManager::DropAllTables() { ExecuteForAllTables(SQEDropTable(), Common::DropTableQueryDirectoryPath); }

void DataManager::CreateAllTables() { ExecuteForAllTables(SQECreateTable(), Common::CreateTableQueryDirectoryPath); }

void DataManager::SelectAllDatas() { ExecuteForAllTables(SQESelect(), Common::SelectQueryResourcesDirectoryPath); }

void DataManager::CreateTable(std::string_view text) { SQECreateTable().Execute(text); }

void DataManager::DropTable(std::string_view text) { SQEDropTable().Execute(text); }

void DataManager::InsertTable(std::string_view query, std::string_view data) { SQEInsert().Execute(query, data); }

}  // namespace MyData::Data
