#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace MyData {

/// What every operation of this file throws when it fails.
struct SqliteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A value for a statement's parameter. It borrows its text, so it is only ever an argument.
struct SqlValue {
  std::variant<int64_t, double, std::string_view> value;

  template <class T>
    requires std::integral<T> || std::is_enum_v<T>
  SqlValue(T number) : value(static_cast<int64_t>(number)) {}
  SqlValue(double number) : value(number) {}
  SqlValue(std::string_view text) : value(text) {}
  SqlValue(const std::string& text) : value(std::string_view(text)) {}
  SqlValue(const char* text) : value(std::string_view(text)) {}
};

struct SqliteCloser {
  void operator()(sqlite3* connection) const;
  void operator()(sqlite3_stmt* statement) const;
};

/// A running statement. It is released, ready for its next use, when this object ends.
class SqliteQuery {
 public:
  SqliteQuery(SqliteQuery&&) = default;
  ~SqliteQuery();

  /// Moves to the next row; false at the end.
  bool Step();

  /// Each reads the current row's column of exactly that name, which must hold a value of that kind.
  int64_t GetInteger(std::string_view column);
  double GetReal(std::string_view column);
  std::string GetText(std::string_view column);

  template <class T>
  void Read(std::string_view column, T& field) {
    if constexpr (std::is_same_v<T, std::string>) {
      field = GetText(column);
    } else if constexpr (std::is_floating_point_v<T>) {
      field = static_cast<T>(GetReal(column));
    } else {
      // A value that the field cannot hold is of the wrong kind too: cut to 32 bits it would read as another number.
      using Stored =
          typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
      const int64_t value = GetInteger(column);
      if (!std::in_range<Stored>(value)) Fail("a value out of range in " + std::string(column));
      field = static_cast<T>(value);
    }
  }

  /// The current row as one line of "name : value" for each column.
  std::string DescribeRow() const;

 private:
  friend class SqliteDatabase;
  using Statement = std::unique_ptr<sqlite3_stmt, SqliteCloser>;

  SqliteQuery(Statement statement, std::vector<Statement>& idle) : statement_(std::move(statement)), idle_(idle) {}
  void Bind(std::span<const SqlValue> values);
  int FindColumn(std::string_view column, int type);
  [[noreturn]] void Fail(std::string_view problem) const;

  Statement statement_;
  std::vector<Statement>& idle_;
  bool hasRow_ = false;
  int nextColumn_ = 0;
};

/// One connection, for one thread at a time. Each statement text is prepared once and then reused.
class SqliteDatabase {
 public:
  /// A private copy, in memory, of a database file's bytes; no bytes give an empty database.
  static SqliteDatabase FromImage(std::string_view bytes = {});
  /// An existing file.
  static SqliteDatabase OpenReadOnly(const std::filesystem::path& file);
  static SqliteDatabase OpenOrCreate(const std::filesystem::path& file);

  /// Starts one statement with its parameters bound. The query must not outlive the database.
  SqliteQuery QueryWith(std::string_view sql, std::span<const SqlValue> values);
  template <class... Values>
  SqliteQuery Query(std::string_view sql, const Values&... values) {
    return QueryWith(sql, std::initializer_list<SqlValue>{SqlValue(values)...});
  }
  /// Runs one statement that gives no rows.
  template <class... Values>
  void Run(std::string_view sql, const Values&... values) {
    Query(sql, values...).Step();
  }

  /// Moves on with every statement that may change the data, and is never the same for two connections: what was
  /// worked out from the data still holds while the version is the one that it was worked out at.
  uint64_t version() const { return version_; }

  int64_t LastInsertId() const;
  bool InTransaction() const;
  /// Whether the file could only be opened for reading, as one that its user may not write.
  bool IsReadOnly() const;
  /// The bytes of the database as a file.
  std::string Image() const;
  /// Copies the database into a new file through SQLite's backup, which sees a whole committed state even while
  /// another connection writes. Throws `SqliteError`.
  void BackUpTo(const std::filesystem::path& file) const;

 private:
  SqliteDatabase(const std::string& name, int flags);

  std::unique_ptr<sqlite3, SqliteCloser> connection_;
  uint64_t version_;
  // By text, the prepared statements that no query is using.
  std::map<std::string, std::vector<SqliteQuery::Statement>, std::less<>> idle_;
};

/// Everything done to the database while this lives is undone, unless it is committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& database);
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  ~SqliteTransaction();

  void Commit();

 private:
  SqliteDatabase& database_;
};

}  // namespace MyData
