/*
 * Stores a sheet sparsely, with one map entry for each added cell, and derives its size from the
 * highest row and column seen. GetCell tells a missing cell from an empty one, but ToString does
 * not. The settings of the spreadsheet tool are registered here too.
 */
#include "devtools/master_data_tooling.h"

#include <algorithm>

#include "engine/scene/register.h"

namespace MyData {

// NOLINTNEXTLINE(performance-unnecessary-value-param): a false report, the cell is moved into the table.
bool StringTable::AddCell(int row, int col, std::string cell) {
  if (!table_.try_emplace({row, col}, std::move(cell)).second) return false;
  // Indexes count from 0, so a first cell at (2, 3) makes the table 3 rows by 4 columns.
  rowsCount_ = std::max(rowsCount_, row + 1);
  columnsCount_ = std::max(columnsCount_, col + 1);
  return true;
}

std::optional<std::string> StringTable::GetCell(int row, int col) const {
  const auto found = table_.find({row, col});
  return found == table_.end() ? std::nullopt : std::optional(found->second);
}

std::string StringTable::ToString() const {
  std::string text;
  for (int row = 0; row < rowsCount_; ++row) {
    // Gaps become empty cells, so the rows have equally many tabs: with only "x" at (1, 1), the
    // first line is two tabs and the second is tab, x, tab.
    for (int col = 0; col < columnsCount_; ++col) text += GetCell(row, col).value_or("") + '\t';
    text += '\n';
  }
  return text;
}

REGISTER_COMPONENT(Preference,
                   FIELDS(tableExcelDirectoryPath_, enumTypeExcelDirectoryPath_, queryFileExtension_,
                          dataClassDirectoryPath_, miscDirectoryPath_, enumTypeFileName_, scriptFileExtension_,
                          dataVersionFilePath_, tableExcelKeyTypeRow_, tableExcelReferenceTableRow_,
                          tableExcelReferenceTableKeyRow_, tableExcelDataTypeRow_, tableExcelColumnNameRow_,
                          tableExcelDataStartRow_, tableExcelDataStartColumn_, enumTypeExcelColumnNameRow_,
                          enumTypeExcelDataStartRow_, dataClassTemplate_, enumTypeTemplate_,
                          singleKeyDataClassTemplate_, doubleKeyDataClassTemplate_, tripleKeyDataClassTemplate_));

}  // namespace MyData
