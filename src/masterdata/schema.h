#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/enum.h"
#include "masterdata/common.h"

namespace MyData {

struct ColumnSchema {
  std::string_view name;
  ColumnKind kind;
  /// The members, when the column holds an enumeration.
  const engine::EnumTable* enumeration = nullptr;
};

/// The shape of one table, as its description in records/ gives it.
struct TableSchema {
  std::string_view name;
  std::vector<std::string_view> keys;
  std::vector<ColumnSchema> columns;
};

const std::vector<TableSchema>& AllTables();

/// The statement of one kind (a folder of `Common`) for one table; "{0}", "{1}" and "{2}" mark where the keys go.
/// Logs and gives nothing when the table has no such query. The text lives as long as the program.
std::optional<std::string_view> LoadQueryText(std::string_view folder, std::string_view table);
/// The same, or a `SqliteError` when there is no such query.
std::string_view RequireQueryText(std::string_view folder, std::string_view table);

}  // namespace MyData
