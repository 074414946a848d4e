/*
 * Checks that an encrypted stage file is read into the right board, that unusable files and faulty
 * YAML sources are refused, and that the weighted colour table draws and completes itself. Inputs
 * are built in memory: FileWith encrypts JSON into the layout that StageFile::Read expects, while
 * Parse turns YAML into a StageFile, which Write encrypts for reading back. Substituted texts
 * outlast a call, so the test that sets them withdraws them at its end.
 */
#include "engine/io/yaml.h"
#include "foundation/corvane/util.h"
#include "puzzle/stage/stage_source.h"
#include "support/engine_test.h"

namespace Tumbleroo::Game {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using Type = BlockInfo::Type;

using StageFileTest = test_support::EngineTest;
constexpr const char* kKey = "12345678";

/// A file in which one element of the list of cells is not blank.
std::string FileWith(const std::string& stage, const std::string& cell = "{}", int element = 0, size_t cells = 121,
                     const std::string& key = kKey) {
  // The default of 121 cells is a board of 11 by 11. The encrypted texts are the second and third
  // lines, and the line ends differ on purpose: CR LF, CR, then LF.
  std::vector<std::string> list(cells, "{}");
  list.at(element) = cell;
  return "anything\r\n" + Corvane::Util::Encrypt(stage, key) + "\r" +
         Corvane::Util::Encrypt("[" + Join(list, ",") + "]", key) + "\nignored";
}

StageFile Parse(const std::string& yaml) {
  return ParseStageSource(ParseYaml("medalScores: [1, 2, 3]\n" + yaml, "test.yaml"));
}

TEST_F(StageFileTest, ReadsCellsColumnByColumnAndLeavesAbsentKeysAtTheirDefaults) {
  const StageFile file = StageFile::Read(
      FileWith(R"({"novelty": 1, "dummyTurretInfo": {"areaPointList": [{"x": 2, "y": 3}, {"x": 11, "y": 0}]}})",
               R"({"cellInfo": {"type": 1}, "dummyInfo": {"type": 103}})", 40),
      kKey);
  EXPECT_EQ(file.stageInfo.turn, 60);
  EXPECT_TRUE(file.stageInfo.startFillBlock);
  // Columns and rows run from 0 to 10, so the point with x = 11 is dropped.
  EXPECT_EQ(file.stageInfo.dummyTurretInfo.areaPointList, (std::vector<Point>{{2, 3}}));
  // Element 40 is 3 * 11 + 7, thus column 3, row 7; the swapped index [7][3] must stay empty.
  EXPECT_EQ(file.stageDisposeInfos[3][7].cellInfo.type, CellInfo::Type::BASE);
  EXPECT_EQ(file.stageDisposeInfos[3][7].dummyInfo.type, DummyInfo::Type::PHOENIX_EGG);
  EXPECT_EQ(file.stageDisposeInfos[7][3].cellInfo.type, CellInfo::Type::EMPTY);
}

TEST_F(StageFileTest, RefusesFilesFromWhichNoBoardCanBeBuilt) {
  const std::string unusable[] = {
      "",
      "header\nnot base64\nnot base64",
      FileWith("{"),
      FileWith("{}", "{}", 0, 120),
      FileWith(R"({"medalScores": [1, 2]})"),
      FileWith(R"({"missionInfo": {"addMaterialCount": [0, 0, 0, 1]}})"),
      FileWith(R"({"missionInfo": {"missioinType": 12}})"),
      FileWith(R"({"createMatchBlockInfo": {"blockDataList": [{"type": 2, "prob": -5}]}})"),
      FileWith("{}", R"({"cellInfo": {"bgIndex": [1]}})"),
      FileWith("{}", R"({"blockInfo": {"type": 50}})"),
      FileWith("{}", R"({"blockInfo": {"type": 2, "special": 5}})"),
      FileWith("{}", R"({"cellInfo": {"portalInfoIn": {"type": 1, "linkCoord": {"x": 3, "y": 11}}}})"),
      FileWith("{}", R"({"bossInfo": {"type": 1, "size": 1, "groupCoordList": [{}]}})", 9),
  };
  for (const std::string& text : unusable) EXPECT_THROW(StageFile::Read(text, kKey), std::runtime_error) << text;
  EXPECT_THROW(StageFile::Read(FileWith("{}"), "87654321"), std::runtime_error);
}

TEST_F(StageFileTest, WhatIsReadIsTheTextGivenWhateverWasReadAheadOrLast) {
  constexpr int kStage = 9001;
  const std::string& key = Define::VALUE::SECRET_KEY();
  // Format turns doubled braces into single ones, so 11 gives {"turn": 11}. ReadAhead takes no
  // key, hence the game's own key here.
  const auto fileOf = [&](int turn) { return FileWith(Format(R"({{"turn": {0}}})", turn), "{}", 0, 121, key); };
  const auto turnRead = [&] { return StageFile::Read(StageFile::Load(kStage), key).stageInfo.turn; };

  StageFile::Substitute(kStage, fileOf(11));
  StageFile::ReadAhead(kStage);
  EXPECT_EQ(turnRead(), 11);
  // Read last, and read ahead, the stage's old text gives way to its new one.
  StageFile::Substitute(kStage, fileOf(22));
  EXPECT_EQ(turnRead(), 22);
  StageFile::ReadAhead(kStage);
  StageFile::Substitute(kStage, fileOf(33));
  EXPECT_EQ(turnRead(), 33);
  EXPECT_EQ(turnRead(), 33);
  // The last text read was that of 33, so a result remembered without comparing its text would
  // fail here; the next line does the same for the key.
  EXPECT_EQ(StageFile::Read(fileOf(22), key).stageInfo.turn, 22);
  EXPECT_THROW(StageFile::Read(fileOf(22), "87654321"), std::runtime_error);
  StageFile::Substitute(kStage, std::nullopt);
}

TEST_F(StageFileTest, ASourceSurvivesTheRoundTripWithItsPortalsGroupsAndGoal) {
  // Tokens count from 1, column first: >2 is cell (2, 1) and F2P is (3, 2). The topmost open cell
  // of a column creates blocks, even below a #, but not where it is a portal's exit.
  const StageFile written = Parse(R"(
mission: {type: COLLECTION}
boss: {type: PHOENIX2, size: S2X2}
board: |
  .    >2  #   e7
  G    .   F2P .
  .    .   .   .
  <2IP3 rB12 dX2 *
legend: {e: {cellInfo: {createExtraBlocklimitCount: $n}}}
)");
  const StageFile file = StageFile::Read(written.Write(kKey), kKey);
  const auto& cells = file.stageDisposeInfos;
  EXPECT_EQ(cells[1][1].cellInfo.type, CellInfo::Type::CREATE);
  EXPECT_EQ(cells[2][1].cellInfo.type, CellInfo::Type::BASE);
  EXPECT_EQ(cells[3][2].cellInfo.type, CellInfo::Type::CREATE);
  EXPECT_EQ(cells[4][1].cellInfo.createExtraBlocklimitCount, 7);
  EXPECT_EQ(cells[1][4].cellInfo.portalInfoIn.linkCoord, (Point{2, 1}));
  EXPECT_EQ(cells[1][4].backInfo.level, 3);
  EXPECT_EQ(cells[1][2].bossInfo.groupCoordList.size(), 4u);
  // F2P covers two by two cells from (3, 2), so (4, 3) is its far corner and refers back to the
  // first.
  EXPECT_EQ(cells[4][3].hidingInfo.benchmarkCoord, (Point{3, 2}));
  EXPECT_FALSE(cells[4][3].hidingInfo.IsBenchmark());
  EXPECT_EQ(cells[3][4].dummyInfo.blockType, Type::TOTO);
  EXPECT_EQ(cells[4][4].blockInfo.type, Type::RANDOM);
  EXPECT_EQ(ToJson(file.stageInfo.missionInfo.blockDataList), R"([{"type":6,"count":12}])");
  EXPECT_EQ(file.stageInfo.missionInfo.goalValue, 1);
}

TEST_F(StageFileTest, AFaultySourceIsReportedWithItsLine) {
  // With >1 right above <1, whatever leaves the exit falls back into the entrance. The case with
  // two portals loops through both: exit 1, entrance 2, exit 2, entrance 1.
  const std::pair<const char*, const char*> faults[] = {
      {"board: '. q'", "test.yaml:2: the legend lacks 'q', at (2, 1)"},
      {"board: '<1 >2'", "has no exit"},
      {"board: \". >1\\n. <1\\n. #\"", "the portal at (2, 2) leads back into itself"},
      {"board: \">1 >2\\n<2 <1\"", "leads back into itself"},
      {"board: \". .\\n.\"", "row 2 has another length"},
      {"board: '.'\nmission: {type: REMOVE_HAY}", "test.yaml:3: the mission has nothing to do"},
      {"board: '.'\nturns: 3", "turns"},
  };
  for (const auto& [yaml, message] : faults) {
    EXPECT_THAT([&] { Parse(yaml); }, ThrowsMessage<DataError>(HasSubstr(message)));
  }
  // A creation cell refills this loop.
  EXPECT_NO_THROW(Parse("mission: {type: SCORE, goalValue: 100}\nboard: \". >1\\n. ^<1\\n. #\""));
}

TEST_F(StageFileTest, TheColorTableDrawsByWeightAndCompletesItself) {
  CreateMatchBlockInfo table{{{Type::HOOD, 0}, {Type::TOTO, 75}, {Type::LUNA, 25}}};
  std::map<Type, int> drawn;
  for (int i = 0; i < 4000; ++i) ++drawn[table.GetBlockType()];
  EXPECT_EQ(drawn.size(), 2u);
  // Three quarters of 4000 draws are 3000, with a standard deviation of about 27, so 120 leaves
  // room for chance.
  EXPECT_NEAR(drawn[Type::TOTO], 3000, 120);
  EXPECT_EQ(CreateMatchBlockInfo().GetBlockType(), Type::WATSON);

  // This call adds a single missing colour, from 3 to 4; the other fills the table up to 7, and
  // repeating it adds none.
  table.AddBlockNotUsed();
  EXPECT_EQ(table.blockDataList.size(), 4u);
  table.AddBlockNotUsedAll();
  table.AddBlockNotUsedAll();
  EXPECT_EQ(table.blockDataList.size(), 7u);
}

}  // namespace
}  // namespace Tumbleroo::Game
