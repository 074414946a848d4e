#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "devtools/dev_tool.h"

// For a tool that makes the master data from spreadsheets. The game's own is compiled from content/masterdata.
namespace MyData {

/// The address of one cell.
struct Coordinate {
  Coordinate(int row, int col) : Col(col), Row(row) {}
  int Col, Row;
};

/// Both the equality and the hash of coordinates.
struct CoordinateComparer {
  bool operator()(Coordinate a, Coordinate b) const { return a.Row == b.Row && a.Col == b.Col; }
  size_t operator()(Coordinate at) const { return static_cast<uint32_t>(at.Row) + static_cast<uint32_t>(at.Col); }
};

/// One spreadsheet, as texts.
class StringTable {
 public:
  explicit StringTable(std::string tableName) : name_(std::move(tableName)) {}

  /// False, and no change, when the cell is taken.
  bool AddCell(int row, int col, std::string cell);
  std::optional<std::string> GetCell(int row, int col) const;
  /// A tab after each cell and a line feed after each row.
  std::string ToString() const;

  const std::string& Name() const { return name_; }
  int RowsCount() const { return rowsCount_; }
  int ColumnsCount() const { return columnsCount_; }

 private:
  std::string name_;
  int rowsCount_ = 0, columnsCount_ = 0;
  std::unordered_map<Coordinate, std::string, CoordinateComparer, CoordinateComparer> table_;
};

/// Where such a tool finds its sheets and puts what it generates, and how a sheet is laid out.
class Preference : public Tumbleroo::DevTool {
  COMPONENT(Preference, DevTool)

  /// Relative to the project's folder.
  static inline const std::string kAssetFolder = "content/", kRoot = kAssetFolder + "2_Etc/MyData/MyResources/";

  // Absolute folders.
  static std::filesystem::path TableExcelDirectoryFullPath() { return Below("Excel/Table/"); }
  static std::filesystem::path EnumTypeExcelDirectoryFullPath() { return Below("Excel/EnumType/"); }
  /// `kind` is "CreateTable", "DropTable" or "Insert".
  static std::filesystem::path QueryDirectoryFullPath(const std::string& kind) {
    return Below("Generated/Table/SqliteQuery/" + kind + "/");
  }
  /// `kind` is "Select", "SelectSingleKey" or another folder of `Common`.
  static std::filesystem::path SelectQueryDirectoryFullPath(const std::string& kind) {
    return Below("Generated/Table/Resources/SqliteQuery/" + kind + "/");
  }
  static std::filesystem::path DataDirectoryFullPath() { return Below("Generated/Table/Data/"); }
  static std::filesystem::path BackupDirectoryFullPath() { return Below("Generated/BackupData/"); }

  const std::string& GetDataClassStringFormat() const { return dataClassTemplate_; }
  const std::string& GetEnumTypeStringFormat() const { return enumTypeTemplate_; }
  const std::string& GetSingleDataClassStringFormat() const { return singleKeyDataClassTemplate_; }
  const std::string& GetDoubleDataClassStringFormat() const { return doubleKeyDataClassTemplate_; }
  const std::string& GetTripleDataClassStringFormat() const { return tripleKeyDataClassTemplate_; }

  std::string tableExcelDirectoryPath_ = kRoot + "Excel/Table/";
  std::string enumTypeExcelDirectoryPath_ = kRoot + "Excel/EnumType/";
  std::string queryFileExtension_ = "txt";
  std::string dataClassDirectoryPath_ = kRoot + "Generated/Script/Class/";
  std::string miscDirectoryPath_ = kRoot + "Generated/Script/Misc/";
  std::string enumTypeFileName_ = "enums.h", scriptFileExtension_ = "h";
  std::string dataVersionFilePath_ = kRoot + "Generated/Table/DataVersion.txt";
  int tableExcelKeyTypeRow_ = 1, tableExcelReferenceTableRow_ = 2, tableExcelReferenceTableKeyRow_ = 3;
  int tableExcelDataTypeRow_ = 4, tableExcelColumnNameRow_ = 5;
  int tableExcelDataStartRow_ = 6, tableExcelDataStartColumn_ = 1;
  int enumTypeExcelColumnNameRow_ = 1, enumTypeExcelDataStartRow_ = 2;

 private:
  static std::filesystem::path Below(const std::string& folder) { return std::filesystem::absolute(kRoot + folder); }

  std::string dataClassTemplate_, enumTypeTemplate_;
  std::string singleKeyDataClassTemplate_, doubleKeyDataClassTemplate_, tripleKeyDataClassTemplate_;
};

}  // namespace MyData
