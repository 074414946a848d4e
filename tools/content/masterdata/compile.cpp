// Compiles content/masterdata/*.csv into the database image of the "db" bundle.
#include <algorithm>

#include "content/masterdata/checks.h"
#include "content/step.h"
#include "masterdata/sqlite.h"

namespace content {
namespace {

using MyData::Common;
using MyData::TableSchema;

constexpr const char* kFolder = "masterdata";

// A CSV file that matches no table is reported, so that a misspelt file name does not go
// unnoticed. A table whose file fails to parse never gets into the result, and the caller sees
// that from the count.
Sheets ReadSheets(Build& build) {
  const std::vector<TableSchema>& tables = MyData::AllTables();
  for (const fs::path& file : build.Files(kFolder, ".csv")) {
    if (std::ranges::count(tables, build.NameOf(file, kFolder), &TableSchema::name) == 0) {
      build.Error(file.string() + ":1: no table has this name");
    }
  }
  Sheets sheets;
  for (const TableSchema& table : tables) {
    const fs::path file = build.source() / kFolder / (std::string(table.name) + ".csv");
    build.Try([&] { sheets.emplace(table.name, ParseSheet(table, ReadBytes(file), file.string())); });
  }
  return sheets;
}

void AddTable(MyData::SqliteDatabase& database, const Sheet& sheet) {
  const TableSchema& table = *sheet.schema;
  database.Run(MyData::RequireQueryText(Common::CreateTableQueryDirectoryPath, table.name));
  // The "{0}" in the query becomes one question mark per column: three columns give "?, ?, ?".
  // ParseSheet sets every column in each row, so the cells bound below match them in number.
  const std::string insert =
      engine::ReplaceAll(MyData::RequireQueryText(Common::InsertQueryDirectoryPath, table.name), "{0}",
                         engine::Join(std::vector<std::string>(table.columns.size(), "?"), ", "));
  for (const Value& row : sheet.rows) {
    // Each column's declared type turns the text of a number back into the number.
    std::vector<std::string> cells;
    for (const Value::Member& cell : row.members()) cells.push_back(cell.value.AsText());
    database.QueryWith(insert, std::vector<MyData::SqlValue>(cells.begin(), cells.end())).Step();
  }
}

void CompileMasterData(Build& build) {
  if (build.Files(kFolder, ".csv").empty()) return;
  const Sheets sheets = ReadSheets(build);
  // The checks hold tables against each other and need all of them, so one missing sheet ends the
  // step before they run.
  if (sheets.size() != MyData::AllTables().size()) return;
  const std::vector<std::string> faults = CheckMasterData(sheets, build);
  for (const std::string& fault : faults) build.Error(fault);
  // All faults are reported before the step stops, and no image is written while one remains.
  if (!faults.empty()) return;

  auto database = MyData::SqliteDatabase::FromImage();
  // SQLite takes a new page size directly only while the database is still empty, so this runs
  // before the first table is created.
  database.Run("PRAGMA page_size = 1024");  // Most tables hold only a few rows.
  for (const auto& [name, sheet] : sheets) AddTable(database, sheet);
  const std::string image = database.Image();
  build.AddToBundle("db", Common::kImageAssetName, image);
  build.Write(Common::kDbFileInDataFolder, image);
}

const Step kMasterData("master data", Phase::Data, CompileMasterData);

}  // namespace
}  // namespace content
