#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace MyData {

enum class ColumnKind { Integer, Real, Boolean, Text };

/// The names and places that the master data and its tools agree on.
struct Common {
  // A query text is named by the root, the folder of its kind and its table.
  static constexpr std::string_view DynamicQueryResourcesDirectoryRootPath = "SqliteQuery/";
  static constexpr std::string_view SelectQueryResourcesDirectoryPath = "SqliteQuery/Select/";
  static constexpr std::string_view SelectSingleKeyQueryResourcesDirectoryPath = "SqliteQuery/SelectSingleKey/";
  static constexpr std::string_view SelectDoubleKeyQueryResourcesDirectoryPath = "SqliteQuery/SelectDoubleKey/";
  static constexpr std::string_view SelectTripleKeyQueryResourcesDirectoryPath = "SqliteQuery/SelectTripleKey/";
  static constexpr std::string_view SelectSingleKey_1_of_2_QueryResourcesDirectoryPath =
      "SqliteQuery/SelectSingleKey_1_of_2/";
  static constexpr std::string_view SelectSingleKey_2_of_2_QueryResourcesDirectoryPath =
      "SqliteQuery/SelectSingleKey_2_of_2/";
  static constexpr std::string_view SelectSingleKey_1_of_3_QueryResourcesDirectoryPath =
      "SqliteQuery/SelectSingleKey_1_of_3/";
  static constexpr std::string_view SelectSingleKey_2_of_3_QueryResourcesDirectoryPath =
      "SqliteQuery/SelectSingleKey_2_of_3/";
  static constexpr std::string_view SelectSingleKey_3_of_3_QueryResourcesDirectoryPath =
      "SqliteQuery/SelectSingleKey_3_of_3/";
  static constexpr std::string_view SelectDoubleKey_1_2_of_3_QueryResourcesDirectoryPath =
      "SqliteQuery/SelectDoubleKey_1_2_of_3/";
  static constexpr std::string_view SelectDoubleKey_1_3_of_3_QueryResourcesDirectoryPath =
      "SqliteQuery/SelectDoubleKey_1_3_of_3/";
  static constexpr std::string_view SelectDoubleKey_2_3_of_3_QueryResourcesDirectoryPath =
      "SqliteQuery/SelectDoubleKey_2_3_of_3/";

  // The statements that build a database.
  static constexpr std::string_view CreateTableQueryDirectoryPath = "SqliteQuery/CreateTable/";
  static constexpr std::string_view DropTableQueryDirectoryPath = "SqliteQuery/DropTable/";
  static constexpr std::string_view InsertQueryDirectoryPath = "SqliteQuery/Insert/";

  /// The database image's name in the "db" bundle.
  static constexpr const char* kImageAssetName = "SqliteData";
  /// Where the content compiler leaves the image as a plain file, below the data folder.
  static constexpr const char* kDbFileInDataFolder = "2_Etc/MyData/MyResources/Generated/SqliteData.db";
  /// That file, which serves reads made before any image was opened.
  static std::filesystem::path DbFilePath();

  // The vocabulary of the spreadsheet tools.
  static constexpr std::string_view TableRootPath = "Assets/2_Etc/MyData/MyResources/Generated/Table/";
  static inline const std::string QueryResourcesDirectoryRootPath = std::string(TableRootPath) + "SqliteQuery/";
  static inline const std::string DataVersionFilePath = std::string(TableRootPath) + "DataVersion.txt";
  static inline const std::string DataDirectoryPath = std::string(TableRootPath) + "Data/";
  static constexpr std::string_view DataVersionKey = "MyData.DataVersion";
  static constexpr std::string_view DataNamespace = "MyData.Data";
  static constexpr std::string_view ClientColumnNamePrefix = "C_";
  static constexpr std::string_view SqliteEnumTypeName = "INT";
  static constexpr std::string_view CommentTypeName = "COMMENT";

  /// The kind of value that a sheet's type name stands for, if any.
  static std::optional<ColumnKind> KindOfType(std::string_view typeName);
  /// The enumeration that a sheet's type name stands for: "C_eGoodsType" is "eGoodsType".
  static std::optional<std::string> EnumOfType(std::string_view typeName);
  static bool IsCommentSheet(std::string_view sheetName) { return sheetName.starts_with('@'); }
};

}  // namespace MyData
