#include "startup/userdata/master_lookups.h"

#include <map>

#include "engine/base/log.h"
#include "engine/base/run_local.h"
#include "foundation/prelude.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "masterdata/sqlite.h"

namespace Tumbleroo::OutGame::MasterLookups {
namespace {

template <class Row>
std::optional<Row> First(const std::vector<Row>& rows) {
  return rows.empty() ? std::nullopt : std::optional(rows.front());
}

// The aggregates that have been worked out, and the version of the master database that they were worked out at.
struct Aggregates {
  uint64_t version = 0;
  std::map<std::string, int, std::less<>> values;
};
RunLocal<Aggregates> aggregates;

// One aggregate in SQLite, kept until the master database changes or another is opened: the map asks as it scrolls
// and as it makes each piece, and every question reads all of the stage table's rows.
int AggregateOfStages(std::string_view aggregate, int fallback) {
  MyData::Data::MasterDatabase* database = DataManager::OpenDb();
  if (!database) return fallback;
  try {
    MyData::SqliteDatabase& connection = database->connection();
    if (aggregates->version != connection.version()) *aggregates = {connection.version(), {}};
    if (const auto known = aggregates->values.find(aggregate); known != aggregates->values.end()) return known->second;
    MyData::SqliteQuery query = connection.Query(Format("SELECT {0} AS result FROM mst_stage", aggregate));
    const int result = query.Step() ? static_cast<int>(query.GetInteger("result")) : fallback;
    // Kept under the version of before the question, which a question within a transaction has moved on.
    aggregates->values.emplace(aggregate, result);
    return result;
  } catch (const MyData::SqliteError& error) {
    Log::Error(error.what());
    return fallback;
  }
}

int HighestOfStages(std::string_view column) {
  return std::max(1, AggregateOfStages(Format("IFNULL(MAX({0}), 1)", column), 1));
}

}  // namespace

MST_CONFIG Config() { return DataManager::GetMST_CONFIG(1).value_or(MST_CONFIG()); }

std::optional<int> ChapterOfStage(int stageId) {
  const std::optional<mst_stage> stage = First(DataManager::Getmst_stage_stage_index(stageId));
  return stage ? std::optional(stage->chapter_index) : std::nullopt;
}

std::optional<MST_QUEST> Quest(int id) {
  std::optional<MST_QUEST> row = First(DataManager::GetMST_QUEST_id(id));
  if (!row) engine::Log::Warning("The master data has no quest {0}", id);
  return row;
}

std::optional<int> LastStageOfChapter(int chapter) {
  const std::vector<mst_stage> stages = DataManager::Getmst_stage_chapter_index(chapter);
  return stages.empty() ? std::nullopt : std::optional(stages.back().stage_index);
}

int LastChapter() { return HighestOfStages("chapter_index"); }

int StageCount() { return AggregateOfStages("COUNT(*)", 0); }

int ClampStage(int stageId) {
  const int clamped = std::clamp(stageId, 1, HighestOfStages("stage_index"));
  if (clamped != stageId) Log::Warning("The stage table has no stage {0}; taking stage {1}", stageId, clamped);
  return clamped;
}

std::optional<mst_village_restore> Building(int tableId) {
  return First(DataManager::Getmst_village_restore_id(tableId));
}

std::optional<mst_village_restore> Building(int chapter, int buildNumber) {
  return First(DataManager::Getmst_village_restore_chapter_build_num(chapter, buildNumber));
}

}  // namespace Tumbleroo::OutGame::MasterLookups
