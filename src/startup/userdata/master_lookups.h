#pragma once

#include <optional>

#include "masterdata/records/records.h"

/// Questions that the user data and the login put to the master data. A reply may name what the master data lacks, so
/// none of them assumes that a row exists.
namespace Tumbleroo::OutGame::MasterLookups {

/// The tuning values; all zero when the row is missing.
MST_CONFIG Config();

std::optional<int> ChapterOfStage(int stageId);
std::optional<int> LastStageOfChapter(int chapter);
int LastChapter();
/// The rows of the stage table.
int StageCount();
/// Holds a stage id within 1 and the last stage.
int ClampStage(int stageId);

/// A quest without a row is logged.
std::optional<MST_QUEST> Quest(int id);

std::optional<mst_village_restore> Building(int tableId);
std::optional<mst_village_restore> Building(int chapter, int buildNumber);

}  // namespace Tumbleroo::OutGame::MasterLookups
