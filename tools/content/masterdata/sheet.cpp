/*
 * Turns the text of one CSV file into typed rows. ParseSheet has ReadGrid cut the text into cells
 * that carry their file and line, checks the column names in the first row, and then has ParseCell
 * convert each cell by the schema. Cells are matched to columns by name, so the order of columns
 * in the file does not matter. Because the origin travels with each value, a fault found later can
 * still point to its line.
 */
#include "content/masterdata/sheet.h"

#include <algorithm>

#include "engine/base/format.h"

namespace content {
namespace {

using engine::Format;
using engine::Value;
using MyData::ColumnKind;
using MyData::ColumnSchema;
using Cells = std::vector<Value>;

constexpr std::string_view kSidewaysMark = "column";
constexpr std::string_view kVersionColumn = "ver";
constexpr int kFirstVersion = 1;

Value At(Value value, const Value& place) {
  value.CopyOrigin(place);
  return value;
}

std::string Unquote(std::string_view cell) {
  if (cell.size() < 2 || !cell.starts_with('"') || !cell.ends_with('"')) return std::string(cell);
  return engine::ReplaceAll(cell.substr(1, cell.size() - 2), "\"\"", "\"");
}

// A quote flips `quoted`, and commas inside quotes do not split. A doubled quote flips it twice
// and so changes nothing here; Unquote makes it a single one. The loop runs one past the end so
// that the last cell is stored too.
Cells SplitLine(std::string_view line, const Value& place) {
  Cells cells;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    if (i < line.size() && (quoted || line[i] != ',')) continue;
    cells.push_back(At(Unquote(engine::Trim(line.substr(start, i - start))), place));
    start = i + 1;
  }
  if (quoted) place.Fail("a quote is not closed");
  return cells;
}

// The header and then the rows, all of one length.
std::vector<Cells> ReadGrid(std::string_view csv, const std::string& file) {
  std::vector<Cells> grid;
  int number = 0;
  for (const std::string& rawLine : engine::Split(csv, '\n')) {
    Value place;
    place.SetOrigin(file, ++number);
    const std::string_view line = engine::Trim(rawLine);
    if (line.empty() || line.starts_with('#')) continue;
    grid.push_back(SplitLine(line, place));
    if (grid.back().size() != grid.front().size()) place.Fail(Format("expected {0} cells", grid.front().size()));
  }
  if (grid.empty()) throw engine::DataError(file + ":1: the line of column names is missing");
  if (grid[0][0].AsText() != kSidewaysMark) return grid;

  // In a sideways file each line holds one column, and the first line only marks the format and is
  // dropped. The lines "column,a,b", "id,1,2" and "name,x,y" turn into "id,name", "1,x" and "2,y".
  std::vector<Cells> turned(grid.front().size());
  for (size_t line = 1; line < grid.size(); ++line) {
    for (size_t i = 0; i < turned.size(); ++i) turned[i].push_back(grid[line][i]);
  }
  return turned;
}

Value EmptyValue(const ColumnSchema& column) {
  if (column.kind == ColumnKind::Text) return "";
  if (column.kind == ColumnKind::Real) return 0.0;
  return column.name == kVersionColumn ? kFirstVersion : 0;
}

Value ParseCell(const ColumnSchema& column, const Value& cell) {
  const std::string text = cell.AsText();
  if (text.empty()) return EmptyValue(column);
  if (column.kind == ColumnKind::Text) return text;
  if (column.kind == ColumnKind::Real) {
    if (const auto real = engine::ParseReal(text)) return *real;
  } else if (const auto number = column.enumeration ? column.enumeration->ValueOf(text) : engine::ParseInt(text)) {
    return *number;
  }
  cell.Fail(Format("'{0}' is no value for the column {1}", text, column.name));
}

void CheckHeader(const MyData::TableSchema& schema, const Cells& header) {
  for (const Value& cell : header) {
    const std::string name = cell.AsText();
    if (std::ranges::count(schema.columns, name, &ColumnSchema::name) == 0) {
      cell.Fail(Format("{0} has no column '{1}'", schema.name, name));
    }
    if (std::ranges::count(header, name, &Value::AsText) > 1) cell.Fail("the column " + name + " is named twice");
  }
}

}  // namespace

Sheet ParseSheet(const MyData::TableSchema& schema, std::string_view csv, const std::string& file) {
  const std::vector<Cells> grid = ReadGrid(csv, file);
  const Cells& header = grid.front();
  CheckHeader(schema, header);

  Sheet sheet{&schema, file, {}};
  // A sideways file with nothing after its first line gives empty rows, and `cells.front()` needs
  // a cell, so an empty header keeps the loop from running.
  for (size_t line = 1; line < grid.size() && !header.empty(); ++line) {
    const Cells& cells = grid[line];
    Value row = At(Value::Map(), cells.front());
    for (const ColumnSchema& column : schema.columns) {
      const auto named = std::ranges::find(header, column.name, &Value::AsText);
      // A column that the file does not name is read like an empty cell and takes the row's line
      // as its origin.
      const Value cell = named == header.end() ? At("", row) : cells[named - header.begin()];
      row.Set(column.name, At(ParseCell(column, cell), cell));
    }
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

}  // namespace content
