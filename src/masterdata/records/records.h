#pragma once

#include <array>
#include <concepts>
#include <string>
#include <typeinfo>

#include "masterdata/records/enums.h"

namespace MyData {

class SqliteQuery;

/// A record: a plain value that holds one row of the table whose name it bears, with a field for each column.
template <class T>
concept AData = requires(T record, SqliteQuery& query) {
  { T::GetInstance() } -> std::same_as<T>;
  record.SetData(query);
};

template <class T>
concept ASingleKeyData = AData<T> && T::kKeyCount == 1;
template <class T>
concept ADoubleKeyData = AData<T> && T::kKeyCount == 2;
template <class T>
concept ATripleKeyData = AData<T> && T::kKeyCount == 3;

}  // namespace MyData

namespace MyData::Data {

// SetData fills a record from the query's current row, column by column. It throws SqliteError at the first column
// that is missing or holds a value of another kind.
#define RECORD_OF(Table, keyCount)                  \
  static constexpr const char* kTableName = #Table; \
  static constexpr int kKeyCount = keyCount;        \
  static Table GetInstance();                       \
  void SetData(SqliteQuery& query);                 \
  bool operator==(const Table&) const;
#define KEY_TYPE(n, column) \
  static const std::type_info& GetKey##n##Type() { return typeid(column); }

#define COLUMN(Type, name) Type name{};
#define SINGLE_KEY_TABLE(Table, a, ...)            \
  struct Table {                                   \
    __VA_ARGS__ RECORD_OF(Table, 1) KEY_TYPE(1, a) \
  };
#define DOUBLE_KEY_TABLE(Table, a, b, ...)                        \
  struct Table {                                                  \
    __VA_ARGS__ RECORD_OF(Table, 2) KEY_TYPE(1, a) KEY_TYPE(2, b) \
  };
#define TRIPLE_KEY_TABLE(Table, a, b, c, ...)                                    \
  struct Table {                                                                 \
    __VA_ARGS__ RECORD_OF(Table, 3) KEY_TYPE(1, a) KEY_TYPE(2, b) KEY_TYPE(3, c) \
  };
#include "masterdata/records/tables.def"
#undef RECORD_OF
#undef KEY_TYPE

/// One of a building's seven slots: a stage (0 or less when the slot is empty) and the sprite of its material.
struct ResourceSlot {
  int stage = 0;
  std::string image;
};

/// `stage1` to `stage7` with their images, in order.
std::array<ResourceSlot, 7> ResourceSlots(const mst_village_restore& building);

}  // namespace MyData::Data
