#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/strings.h"
#include "engine/base/value.h"
#include "masterdata/schema.h"

namespace content {

/// The rows of one master table, read from its CSV file. Each row is a map with every column of the table, holding
/// numbers (enumerations too) and texts that know their file and line.
struct Sheet {
  const MyData::TableSchema* schema = nullptr;
  std::string file;
  std::vector<engine::Value> rows;
};

/// The sheets by table name.
using Sheets = engine::StringMap<Sheet>;

/// Reads the format that content/masterdata/README.md describes. Throws `DataError`.
Sheet ParseSheet(const MyData::TableSchema& schema, std::string_view csv, const std::string& file);

}  // namespace content
