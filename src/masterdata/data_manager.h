#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "masterdata/records/records.h"

namespace MyData::Data {

class MasterDatabase;

/// The game's master data. Every operation is static; the component only closes the database when it is deactivated,
/// so it belongs on an object that outlasts the scenes. The tables and their columns are in records/*.def.
///
///     DataManager::Getmst_stages()                   // every row, in stored order
///     DataManager::Getmst_character(201101)          // one row by its whole key: an optional
///     DataManager::Getmst_stage_stage_index(7)       // the rows that match a part of the key
class DataManager : public engine::Component {
  COMPONENT(DataManager, engine::Component)

  /// Opens a database image, unless a database is open already. Null when the bytes are no usable master database.
  static MasterDatabase* OpenDB(std::string_view bytes);
  /// The open database; when there is none, the content compiler's plain file, read-only. Null when that fails too.
  static MasterDatabase* OpenDb();
  static void ClearDB();

#define GETTER(Result, Name, Read, parameters, arguments) static Result Name parameters;
#include "masterdata/getters.def"

  /// Whether the table "string_table_" + `languageCode` has that key.
  static bool string_table_IsKey(std::string_view key, std::string_view languageCode);
  /// The query text of one kind (a folder of `Common`) for the table `filename`.
  static std::optional<std::string_view> LoadText(std::string_view folder, std::string_view filename);

  // Developer tools. They change only the open image, which is a private copy, and log their failures.

  /// Drops all tables and creates them again, empty.
  static void Init();
  static void DropAllTables();
  static void CreateAllTables();
  /// Writes every row of every table to the log.
  static void SelectAllDatas();
  /// The rows come from the content compiler, so there is nothing to insert.
  static void InsertAllDatas() {}
  static void CreateTable(std::string_view text);
  static void DropTable(std::string_view text);
  /// Runs `query` once for each line of `data`, which takes the place of its "{0}".
  static void InsertTable(std::string_view query, std::string_view data);

 protected:
  void OnDeactivate() override { ClearDB(); }
};

}  // namespace MyData::Data
