/*
 * Wraps SQLite's connections, statements and transactions in objects that release them, and turns
 * SQLite's error codes into `SqliteError`. `QueryWith` takes an idle statement of the same text or
 * prepares one, binds the values and lends it to a `SqliteQuery`, whose destructor puts it back on
 * the idle list. Rows are then read by column name, with a strict check of the stored type. Every
 * connection draws its versions from one shared counter, so cached results can be tied to a state
 * of the data.
 */
#include "masterdata/sqlite.h"

#include <atomic>
#include <cstring>

#include <sqlite3.h>

#include "engine/base/log.h"

namespace MyData {
namespace {

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMilliseconds = 2000;

int BindValue(sqlite3_stmt* statement, int index, int64_t number) {
  return sqlite3_bind_int64(statement, index, number);
}

int BindValue(sqlite3_stmt* statement, int index, double number) {
  return sqlite3_bind_double(statement, index, number);
}

// SQLITE_TRANSIENT makes SQLite copy the text at once. `SqlValue` merely borrows it, and the query
// is stepped after the arguments may be gone.
int BindValue(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind NULL rather than the empty text.
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
}

// Shared by every connection, so that no two connections ever have the same version.
uint64_t NextVersion() {
  static std::atomic<uint64_t> last = 0;
  return ++last;
}

std::string ColumnText(sqlite3_stmt* statement, int index) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  // The length is asked after the text, so it counts the bytes of the UTF-8 form, and zero bytes
  // inside the text survive. A NULL column becomes the empty text.
  return text ? std::string(text, sqlite3_column_bytes(statement, index)) : std::string();
}

}  // namespace

// With statements not yet finalised, close_v2 puts off the closing until the last one is, where
// sqlite3_close would refuse.
void SqliteCloser::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

void SqliteCloser::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteQuery::~SqliteQuery() {
  // A query that was moved from has no statement left to give back.
  if (!statement_) return;
  sqlite3_reset(statement_.get());
  // A reset keeps the bound values, so they are cleared separately, or the idle statement would
  // hold on to copies of them.
  sqlite3_clear_bindings(statement_.get());
  idle_.push_back(std::move(statement_));
}

void SqliteQuery::Bind(std::span<const SqlValue> values) {
  // SQLite treats an unbound parameter as NULL without complaint, so a missing value would
  // otherwise just match no row.
  if (std::ssize(values) != sqlite3_bind_parameter_count(statement_.get())) Fail("wrong number of parameters");
  int index = 0;
  for (const SqlValue& parameter : values) {
    // SQLite numbers parameters from 1, hence the increment before use: three values go to 1, 2
    // and 3. The visit picks the `BindValue` overload for the type that the variant holds.
    const int result =
        std::visit([&](auto value) { return BindValue(statement_.get(), ++index, value); }, parameter.value);
    if (result != SQLITE_OK) Fail(sqlite3_errstr(result));
  }
}

bool SqliteQuery::Step() {
  const int result = sqlite3_step(statement_.get());
  // Set before the check, so that after a failed step the getters refuse to read.
  hasRow_ = result == SQLITE_ROW;
  if (!hasRow_ && result != SQLITE_DONE) Fail(sqlite3_errmsg(sqlite3_db_handle(statement_.get())));
  return hasRow_;
}

int64_t SqliteQuery::GetInteger(std::string_view column) {
  return sqlite3_column_int64(statement_.get(), FindColumn(column, SQLITE_INTEGER));
}

// An integer value is refused here. In a column declared REAL that does not arise, since SQLite
// stores whole numbers there as floating point.
double SqliteQuery::GetReal(std::string_view column) {
  return sqlite3_column_double(statement_.get(), FindColumn(column, SQLITE_FLOAT));
}

std::string SqliteQuery::GetText(std::string_view column) {
  return ColumnText(statement_.get(), FindColumn(column, SQLITE_TEXT));
}

int SqliteQuery::FindColumn(std::string_view column, int type) {
  if (!hasRow_) Fail("no row to read");
  // Records read their columns in order, so the search starts behind the last one found.
  const int count = sqlite3_column_count(statement_.get());
  // With columns a, b, c, reading a and then b finds b at the first try, and after c the remainder
  // wraps 3 to 0, ready for the next row. When two columns share a name, reading that name twice
  // gives first the one and then the other.
  for (int tried = 0; tried < count; ++tried) {
    const int index = (nextColumn_ + tried) % count;
    if (column != sqlite3_column_name(statement_.get(), index)) continue;
    // The type is that of the stored value, not of the declaration, so a NULL fails here for every
    // getter.
    if (sqlite3_column_type(statement_.get(), index) != type) Fail("wrong kind of value in " + std::string(column));
    nextColumn_ = index + 1;
    return index;
  }
  Fail("no column " + std::string(column));
}

std::string SqliteQuery::DescribeRow() const {
  std::string lines;
  // The data count is 0 when there is no current row, which gives an empty description.
  for (int index = 0; index < sqlite3_data_count(statement_.get()); ++index) {
    // Asked before the text is fetched, because fetching may convert the value, after which SQLite
    // leaves its type undefined.
    const int type = sqlite3_column_type(statement_.get(), index);
    const std::string value = type == SQLITE_NULL   ? " "
                              : type == SQLITE_BLOB ? ""
                                                    : ColumnText(statement_.get(), index);
    lines += engine::Format("{0} : {1}\n", sqlite3_column_name(statement_.get(), index), value);
  }
  return lines;
}

void SqliteQuery::Fail(std::string_view problem) const {
  throw SqliteError(engine::Format("{0} : {1}", problem, sqlite3_sql(statement_.get())));
}

SqliteDatabase::SqliteDatabase(const std::string& name, int flags) : version_(NextVersion()) {
  sqlite3* connection = nullptr;
  const int result = sqlite3_open_v2(name.c_str(), &connection, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite usually hands out a connection even when opening fails; owning it before the check gets
  // it closed when the constructor throws.
  connection_.reset(connection);
  if (result != SQLITE_OK) throw SqliteError(engine::Format("{0} : {1}", sqlite3_errstr(result), name));
  sqlite3_busy_timeout(connection, kBusyTimeoutMilliseconds);
}

SqliteDatabase SqliteDatabase::FromImage(std::string_view bytes) {
  SqliteDatabase database(":memory:", SQLITE_OPEN_READWRITE);
  if (bytes.empty()) return database;
  // SQLite owns the copy from here on, also when it refuses it.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, bytes.data(), bytes.size());
  const int result = sqlite3_deserialize(database.connection_.get(), "main", copy, std::ssize(bytes), std::ssize(bytes),
                                         SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
  if (result != SQLITE_OK) throw SqliteError(sqlite3_errstr(result));
  return database;
}

SqliteDatabase SqliteDatabase::OpenReadOnly(const std::filesystem::path& file) {
  // An absolute path also keeps a file name such as ":memory:" from being taken for SQLite's
  // special name.
  return {std::filesystem::absolute(file).string(), SQLITE_OPEN_READONLY};
}

SqliteDatabase SqliteDatabase::OpenOrCreate(const std::filesystem::path& file) {
  return {std::filesystem::absolute(file).string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE};
}

SqliteQuery SqliteDatabase::QueryWith(std::string_view sql, std::span<const SqlValue> values) {
  auto entry = idle_.find(sql);
  // The lookup works on the view; a string is built only for a text that is new here. Map nodes
  // stay in place, so the reference to the idle list that a query keeps remains valid as other
  // texts are added.
  if (entry == idle_.end()) entry = idle_.try_emplace(std::string(sql)).first;
  auto& [text, idle] = *entry;

  SqliteQuery::Statement statement;
  // An empty list may also mean that a query of the same text is still running. A second statement
  // is then prepared, and both end up idle.
  if (idle.empty()) {
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v3(connection_.get(), text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    // Testing the pointer also catches a text without any statement, for which SQLite reports
    // success. Of several statements in one text, the first alone is prepared.
    if (!prepared) throw SqliteError(engine::Format("{0} : {1}", sqlite3_errmsg(connection_.get()), text));
    statement.reset(prepared);
  } else {
    statement = std::move(idle.back());
    idle.pop_back();
  }
  // What a transaction read may yet be rolled back, so a statement inside one counts as a change too.
  if (!sqlite3_stmt_readonly(statement.get()) || InTransaction()) version_ = NextVersion();
  // The query takes over the statement before binding, so when `Bind` throws, its destructor still
  // returns the statement to the idle list.
  SqliteQuery query(std::move(statement), idle);
  query.Bind(values);
  return query;
}

int64_t SqliteDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(connection_.get()); }

bool SqliteDatabase::InTransaction() const { return sqlite3_get_autocommit(connection_.get()) == 0; }

// SQLite answers -1 for an unknown database name, so the result is compared with 1.
bool SqliteDatabase::IsReadOnly() const { return sqlite3_db_readonly(connection_.get(), "main") == 1; }

std::string SqliteDatabase::Image() const {
  sqlite3_int64 size = 0;
  const std::unique_ptr<unsigned char, void (*)(void*)> bytes(sqlite3_serialize(connection_.get(), "main", &size, 0),
                                                              sqlite3_free);
  if (!bytes) throw SqliteError("the database cannot be serialised");
  return {reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(size)};
}

void SqliteDatabase::BackUpTo(const std::filesystem::path& file) const {
  SqliteDatabase copy(std::filesystem::absolute(file).string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // Declared after `copy`, so the backup is finished before the connection that it writes to
  // closes.
  const std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup*)> backup(
      sqlite3_backup_init(copy.connection_.get(), "main", connection_.get(), "main"), sqlite3_backup_finish);
  if (!backup) throw SqliteError(engine::Format("{0} : {1}", sqlite3_errmsg(copy.connection_.get()), file.string()));
  // -1 copies all pages in one step. Anything but DONE is a failure, a busy or locked database
  // included.
  const int result = sqlite3_backup_step(backup.get(), -1);
  if (result != SQLITE_DONE) throw SqliteError(engine::Format("{0} : {1}", sqlite3_errstr(result), file.string()));
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : database_(database) {
  // IMMEDIATE takes the write lock now, so a wait for another writer happens here and not halfway
  // through the work. Inside an open transaction BEGIN fails, and the outer one stays as it was.
  database_.Run("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  try {
    // Nothing is open after a commit, or when SQLite has rolled back by itself after an error;
    // ROLLBACK would then fail. An exception must not leave a destructor, so a failure is logged.
    if (database_.InTransaction()) database_.Run("ROLLBACK");
  } catch (const SqliteError& error) {
    engine::Log::Error(error.what());
  }
}

// If COMMIT fails and leaves the transaction open, the destructor still rolls it back.
void SqliteTransaction::Commit() { database_.Run("COMMIT"); }

}  // namespace MyData
