// Compiles content/stages/<id>.yaml into the files of the "stage" bundle.
#include "content/masterdata/sheet.h"
#include "content/step.h"
#include "foundation/app_settings.h"
#include "puzzle/stage/stage_source.h"

namespace content {
namespace {

using namespace Tumbleroo;
using namespace Tumbleroo::Game;

constexpr const char* kFolder = "stages";
/// The boss tutorial is not on the map, so the master data does not list it.
constexpr int kTutorialStage = 0;

/// By stage id, the row of the master table.
std::map<int, Value> ListedStages(const Build& build) {
  const auto table = std::ranges::find(MyData::AllTables(), "mst_stage", &MyData::TableSchema::name);
  const fs::path file = build.source() / "masterdata/mst_stage.csv";
  std::map<int, Value> rows;
  // Keyed by the stage_index column, the number that also names a stage's file.
  for (Value& row : ParseSheet(*table, ReadBytes(file), file.string()).rows) rows[row["stage_index"].AsInt()] = row;
  return rows;
}

/// What the game would accept, but no stage of ours should do.
void CheckDesign(const Value& source, const StageFile& stage) {
  const StageInfo& info = stage.stageInfo;
  if (info.turn < 1) source.Fail("the stage has no turns");
  if (!std::ranges::is_sorted(info.medalScores)) source["medalScores"].Fail("the medal scores must rise");

  bool hasChute = false, hasExit = false;
  for (const auto [x, y] : AllCoords()) {
    const CellInfo& cell = stage.stageDisposeInfos[x][y].cellInfo;
    // True for the outermost ring of cells, which has to stay EMPTY.
    const bool onBorder = x == 0 || y == 0 || x == StageInfo::xCellCount - 1 || y == StageInfo::yCellCount - 1;
    if (onBorder && cell.type != CellInfo::Type::EMPTY) source["board"].Fail("the board must keep to the inner 9 by 9");
    // Gathered over the whole board, because a drop mission needs at least one chute and one exit,
    // wherever they are.
    hasChute |= cell.dropMaterialBlock;
    hasExit |= cell.type == CellInfo::Type::OUT;
  }
  const MissionInfo& mission = info.missionInfo;
  if (mission.missioinType == MissionInfo::MissionType::DROP && !(hasExit && hasChute && mission.limitValue > 0)) {
    source["mission"].Fail("a drop mission needs a chute, an exit and a limitValue");
  }
  if (mission.missioinType == MissionInfo::MissionType::HIT_BOSS && mission.bossHp < 1) {
    source["mission"].Fail("the boss needs bossHp");
  }
}

// A null row means that the master table has no such stage.
void CheckListing(const Value& source, eStageKind kind, const Value* row) {
  if (!row) source.Fail("mst_stage.csv does not list this stage");
  // The kind follows from the mission in the stage file. When the two disagree, the complaint
  // points at the cell of the table, and its message names the kind the stage file has.
  if (const Value& listed = (*row)["stage_kind"]; FromValue<eStageKind>(listed) != kind) {
    listed.Fail(Format("the stage's own file has the mission {0}", kind));
  }
}

void CompileStages(Build& build) {
  const std::vector<fs::path> files = build.Files(kFolder, ".yaml");
  // Returns before the master table is read, so a source without stages does not need the table.
  if (files.empty()) return;
  // Read outside the Try below: without the table no stage can be checked, so a failure here ends
  // the step.
  const std::map<int, Value> listed = ListedStages(build);
  for (const fs::path& file : files) {
    build.Try([&] {
      const Value source = LoadYaml(file);
      // The stem is the id: 12.yaml is stage 12 and becomes the asset Stage12.
      const std::optional<int> id = ParseInt(file.stem().string());
      if (!id) source.Fail("a stage's file is named by its number");
      const StageFile stage = ParseStageSource(source);
      // Applies to the tutorial as well; it is excused only from the listing.
      CheckDesign(source, stage);
      if (*id != kTutorialStage) {
        // The pointer leads into the map, which outlives the call and is not changed.
        CheckListing(source, stage.stageInfo.missionInfo.stageKind(), listed.contains(*id) ? &listed.at(*id) : nullptr);
      }
      // Reached only when the checks have passed, so a faulty stage leaves an error and no asset.
      build.AddToBundle("stage", Format("Stage{0}", *id), stage.Write(AppSettings().stageKey));
    });
  }
}

const Step kStages("stages", Phase::Data, CompileStages);

}  // namespace
}  // namespace content
