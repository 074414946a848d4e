/*
 * Locates the plain database file and interprets the type names of the sheets, where a "C_" prefix
 * marks a name as an enumeration.
 */
#include "masterdata/common.h"

#include <utility>

#include "engine/base/paths.h"
#include "engine/base/strings.h"

namespace MyData {

std::filesystem::path Common::DbFilePath() { return engine::Paths::Current().data / kDbFileInDataFolder; }

std::optional<ColumnKind> Common::KindOfType(std::string_view typeName) {
  using enum ColumnKind;
  static constexpr std::pair<std::string_view, ColumnKind> kTypes[] = {
      {"INT", Integer},       {"INTEGER", Integer}, {"TINYINT", Integer},          {"SMALLINT", Integer},
      {"MEDIUMINT", Integer}, {"BIGINT", Integer},  {"UNSIGNED BIG INT", Integer}, {"INT2", Integer},
      {"INT8", Integer},      {"REAL", Real},       {"BOOLEAN", Boolean},          {"TEXT", Text},
      {"DESC", Text}};
  // The prefix goes first, so "C_INT" is found as "INT". The comparison is case-sensitive, and an
  // enumeration such as "C_eGoodsType" matches no entry and gives nothing.
  const std::string bareName = engine::ReplaceAll(typeName, ClientColumnNamePrefix, "");
  for (const auto& [name, kind] : kTypes) {
    if (name == bareName) return kind;
  }
  return std::nullopt;
}

std::optional<std::string> Common::EnumOfType(std::string_view typeName) {
  if (typeName.find(ClientColumnNamePrefix) == std::string_view::npos) return std::nullopt;
  // Removes the prefix wherever it occurs in the name, not just at the front.
  return engine::ReplaceAll(typeName, ClientColumnNamePrefix, "");
}

}  // namespace MyData
