/*
 * Generates the record bodies from the table list in tables.def, so that a column is declared once
 * and read by its own name.
 */
#include "masterdata/records/records.h"

#include "masterdata/sqlite.h"

namespace MyData::Data {

// The name serves as both column and member: `id` becomes `query.Read("id", id)`. Renaming one
// therefore renames the other.
#define COLUMN(Type, name) query.Read(#name, name);
// A read that throws leaves the columns before it already set, so a failed record must be
// discarded.
#define DEFINE_RECORD(Table, ...)                         \
  Table Table::GetInstance() { return {}; }               \
  void Table::SetData(SqliteQuery& query) { __VA_ARGS__ } \
  bool Table::operator==(const Table&) const = default;
// Key names play no part in reading a row and are dropped here.
#define SINGLE_KEY_TABLE(Table, a, ...) DEFINE_RECORD(Table, __VA_ARGS__)
#define DOUBLE_KEY_TABLE(Table, a, b, ...) DEFINE_RECORD(Table, __VA_ARGS__)
#define TRIPLE_KEY_TABLE(Table, a, b, c, ...) DEFINE_RECORD(Table, __VA_ARGS__)
#include "masterdata/records/tables.def"

std::array<ResourceSlot, 7> ResourceSlots(const mst_village_restore& building) {
  return {{{building.stage1, building.stage1_img},
           {building.stage2, building.stage2_img},
           {building.stage3, building.stage3_img},
           {building.stage4, building.stage4_img},
           {building.stage5, building.stage5_img},
           {building.stage6, building.stage6_img},
           {building.stage7, building.stage7_img}}};
}

}  // namespace MyData::Data
