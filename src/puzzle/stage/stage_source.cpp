/*
 * Builds a `StageFile` from a stage's written form. `StageBuilder` reads the source into a
 * `Source`, lays the source's own legend over the built-in one, and `Build` then fills `file_`
 * step by step: settings, board, portals and groups, portal check, mission. The order matters,
 * because portals and squares need the whole board, and a mission without a goal counts what the
 * finished board holds. `ParseStageSource` runs the builder and then the file's own `Check`, whose
 * errors it reports against the source.
 */
#include "puzzle/stage/stage_source.h"

#include <cctype>
#include <numeric>
#include <sstream>

#include "engine/io/yaml.h"

namespace Tumbleroo::Game {
namespace {

using MissionType = MissionInfo::MissionType;

const ReadContext kStrict{.strict = true};

/// What each symbol of a board writes into its cell's record. "$n" is the number after the symbol, by default 1.
constexpr const char* kLegend = R"yaml(
".": {}
"#": {cellInfo: {type: EMPTY}}
"^": {cellInfo: {type: CREATE}}
"$": {cellInfo: {type: CREATE, dropMaterialBlock: true, visibleCreateCell: true}}
v: {cellInfo: {type: OUT}}
"<": {cellInfo: {portalInfoIn: {type: TYPE_1, linkCoord: {x: $n}}}}
">": {cellInfo: {portalInfoOut: {type: TYPE_1, linkCoord: {x: $n}}}}
"(": {cellInfo: {portalInfoIn: {type: TYPE_0, linkCoord: {x: $n}}}}
")": {cellInfo: {portalInfoOut: {type: TYPE_0, linkCoord: {x: $n}}}}
b: {blockInfo: {type: WATSON}}
c: {blockInfo: {type: HOOD}}
d: {blockInfo: {type: TOTO}}
k: {blockInfo: {type: YOYO}}
r: {blockInfo: {type: LUNA}}
s: {blockInfo: {type: KUKU}}
o: {blockInfo: {type: BOBO}}
"?": {blockInfo: {type: RANDOM}}
"@": {blockInfo: {type: RAINBOW}}
m: {blockInfo: {type: MATERIAL}}
M: {blockInfo: {type: POISON_MUSHROOM}}
"|": {blockInfo: {special: VERTICAL}}
"-": {blockInfo: {special: HORIZONTAL}}
"*": {blockInfo: {special: BIG}}
"%": {blockInfo: {special: BUTTERFLY}}
"!": {blockInfo: {rocksFlag: true, rocksCursor: $n}}
H: {dummyInfo: {type: HAY, level: $n}}
R: {dummyInfo: {type: ROCKS, level: $n}}
E: {dummyInfo: {type: EGG_WORKER, level: $n}}
X: {dummyInfo: {type: COLOR_BOX, level: $n}}
T: {dummyInfo: {type: TURRET, level: $n, turretType: ROCKS}}
U: {dummyInfo: {type: TURRET, level: $n, turretType: ICE}}
B: {deviceInfo: {type: ANIMAL_BOX, blockCount: $n}}
K: {deviceInfo: {type: ANIMAL_LOCK, blockCount: $n}}
Y: {deviceInfo: {type: HYPNOTICS}}
I: {frontInfo: {type: ICE, level: $n}}
J: {frontInfo: {type: ICE, level: $n, material: true}}
L: {frontInfo: {type: LOCKED, level: $n}}
Z: {skinInfo: {type: HYPNOSIS}}
P: {backInfo: {type: POISON, level: $n}}
A: {backInfo: {type: ANTIDOTES}}
F: {hidingInfo: {type: BLUEPRINT, size: S$nX$n}}
)yaml";

// The symbols that say something about a cell without writing into its record.
constexpr char kNoRefill = '=', kSpiderArea = 'w', kTurretArea = 't', kBoss = 'G';

// The keys of a source. `mission`, `colors`, `legend` and `boss` stay raw values because they are
// read later, against a record or a cell. `turn` and `medalScores` are copied into the stage even
// when they are left out, so the defaults in `StageInfo`, such as 60 turns, don't apply here.
struct Source {
  int turn = 0;
  std::vector<int> medalScores;
  Value mission, colors, board, legend, boss;
  bool fill = true, refill = true, center = true;
  std::optional<Point> origin;
  FrontSpiderWebInfo spiders;
  RECORD(Source, turn, medalScores, mission, colors, board, legend, boss, fill, refill, center, origin, spiders);
};

// Goes down through maps and lists and replaces "$n" in each text value; the keys stay as they
// are. `F3` turns `S$nX$n` into `S3X3`.
Value WithNumber(Value value, const std::string& number) {
  if (value.IsMap()) {
    for (Value::Member& member : value.members()) member.value = WithNumber(member.value, number);
  } else if (value.IsList()) {
    for (Value& item : value.items()) item = WithNumber(item, number);
  } else if (value.IsText() && value.AsText().find("$n") != std::string::npos) {
    // The result is text even where the record has a number, as with `level: $n`, so the
    // conversion is left to `ReadValue`.
    return ReplaceAll(value.AsText(), "$n", number);
  }
  return value;
}

// Gives the board as `rows[y][x]`, one word for each cell. Words are parted by any run of blanks,
// so columns may be padded to line up. Blank lines around the board are trimmed away, but one in
// the middle is a row of no words and fails the length test.
std::vector<std::vector<std::string>> RowsOf(const Value& board) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Split(Trim(board.AsText()), '\n')) {
    std::istringstream words(line);
    rows.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    // The row has been added already, so the message counts rows from 1, and the first row is only
    // compared with itself.
    if (rows.back().size() != rows.front().size()) board.Fail(Format("row {0} has another length", rows.size()));
  }
  return rows;
}

// `colors` has three forms: left out for the default table, a list of names that all weigh
// `kDefaultWeight`, or a map from name to weight.
CreateMatchBlockInfo ColorsOf(const Value& colors) {
  CreateMatchBlockInfo table;
  const auto add = [&](const Value& name, int weight) {
    table.blockDataList.push_back({FromValue<BlockInfo::Type>(name, kStrict), weight});
  };
  if (colors.IsNull()) {
    table.Default();
  } else if (colors.IsList()) {
    for (const Value& name : colors.items()) add(name, CreateMatchBlockInfo::kDefaultWeight);
  } else {
    for (const auto& [name, weight] : colors.members()) add(name, weight.AsInt());
  }
  return table;
}

// Makes one stage: `Build` writes into the cell records of `file_` without clearing them first, so
// each source needs a new builder.
class StageBuilder {
 public:
  explicit StageBuilder(const Value& source) : source_(FromValue<Source>(source, kStrict)) {
    for (const auto& [symbol, meaning] : source_.legend.members()) {
      // A digit can't be a symbol because `ReadCell` takes digits as the number of the symbol
      // before them.
      if (symbol.size() != 1 || std::isdigit(symbol[0])) meaning.Fail("a symbol is one character, and no digit");
      legend_.Set(symbol, meaning);
    }
  }

  StageFile Build() {
    // This has to come before `ReadBoard`, which appends the cells marked `w` to the spiders'
    // area. Assigned afterwards, it would wipe them out.
    file_.stageInfo = {.medalScores = source_.medalScores,
                       .turn = source_.turn,
                       .startFillBlock = source_.fill,
                       .alignToCenter = source_.center,
                       .createMatchBlockInfo = ColorsOf(source_.colors),
                       .frontSpiderWebInfo = source_.spiders};
    ReadBoard();
    // An exit may stand in a later column than its entrance, and a square covers cells beyond its
    // first, so neither step can run while the board is still being read.
    for (const Point at : AllCoords()) {
      LinkPortal(at);
      SpreadGroups(at);
    }
    // A separate pass, since following one portal can lead through others, and all of them must be
    // linked by then.
    for (const Point at : AllCoords()) CheckPortalLeadsOut(at);
    ReadMission();
    return file_;
  }

 private:
  // The grid runs from 0 to 10 both ways. A board that is too large, or a square that sticks out,
  // ends here with an error instead of indexing past the arrays. With the default origin of (1,
  // 1), an eleventh column would land on x = 11 and fail.
  StageDisposeInfo& At(Point at) {
    if (!StageInfo::IsOnGrid(at)) source_.board.Fail("something reaches off the grid, at " + at.ToString());
    return file_.stageDisposeInfos[at.x][at.y];
  }

  void ReadBoard() {
    const auto rows = RowsOf(source_.board);
    const Point origin = source_.origin.value_or(Point::One());
    for (int x = 0; x < std::ssize(rows.front()); ++x) {
      // Stays true until the column's first cell that isn't EMPTY. With `refill` off it starts
      // false, and only symbols such as `^` make creation cells.
      bool isTop = source_.refill;
      for (int y = 0; y < std::ssize(rows); ++y) {
        const Point at = origin + Point{x, y};
        ReadCell(at, rows[y][x]);
        CellInfo& cell = At(at).cellInfo;
        // An EMPTY cell gets no background and doesn't use up `isTop`, so in a column of `#`, `b`,
        // `r` the cell with `b` becomes the creation cell.
        if (cell.type == CellInfo::Type::EMPTY) continue;
        cell.bgIndex = {1, 2, 3, 4};
        const bool fedOtherwise = cell.portalInfoOut.Exists() || rows[y][x].find(kNoRefill) != std::string::npos;
        // `isTop` is cleared even when the cell is fed otherwise. Below a portal exit or a `=`,
        // the next cell therefore doesn't become a creation cell in its place.
        if (std::exchange(isTop, false) && !fedOtherwise) cell.type = CellInfo::Type::CREATE;
      }
    }
  }

  void ReadCell(Point at, const std::string& word) {
    StageDisposeInfo& record = At(at);
    // Set before the symbols are read, so that `#`, `^` or `v` can still change it. Places that
    // the board doesn't cover keep the record's own default.
    record.cellInfo.type = CellInfo::Type::BASE;
    for (size_t i = 0; i < word.size();) {
      const char symbol = word[i++];
      // All digits that follow belong to the symbol, so `B12` is one box with a count of 12, and
      // `bI2` is a block under ice of level 2.
      std::string number;
      while (i < word.size() && std::isdigit(word[i])) number += word[i++];

      // The legend is asked first, so a source may give `w`, `t` or `G` a meaning of its own,
      // which then replaces the special one below.
      if (const Value* meaning = legend_.Find(std::string(1, symbol))) {
        ReadValue(WithNumber(*meaning, number.empty() ? "1" : number), record, kStrict);
      } else if (symbol == kSpiderArea) {
        file_.stageInfo.frontSpiderWebInfo.areaPointList.push_back(at);
      } else if (symbol == kTurretArea) {
        file_.stageInfo.dummyTurretInfo.areaPointList.push_back(at);
      } else if (symbol == kBoss && !source_.boss.IsNull()) {
        // The boss is described once in the source and `G` only places it. Without a `boss` entry,
        // `G` falls through to the error below.
        ReadValue(source_.boss, record.bossInfo, kStrict);
      } else if (symbol != kNoRefill) {
        source_.board.Fail(Format("the legend lacks '{0}', at {1}", std::string(1, symbol), at.ToString()));
      }
    }
    // Runs after the whole word, so the order of the symbols doesn't matter: `rX2` and `X2r` give
    // the same cell.
    SettleColor(record);
  }

  /// Beside something that takes a colour, the colour is that thing's. A special without one gets any.
  static void SettleColor(StageDisposeInfo& record) {
    BlockInfo& block = record.blockInfo;
    if (block.IsMatchBlock() && record.dummyInfo.type == DummyInfo::Type::COLOR_BOX) {
      // The colour is moved, not copied: `rX2` leaves a box that takes LUNA and no block in the
      // cell.
      record.dummyInfo.blockType = std::exchange(block.type, BlockInfo::Type::NONE);
    } else if (block.IsMatchBlock() && record.deviceInfo.type != DeviceInfo::Type::NONE) {
      record.deviceInfo.blockType = std::exchange(block.type, BlockInfo::Type::NONE);
    } else if (block.type == BlockInfo::Type::NONE && block.special != BlockInfo::Special::NONE) {
      block.type = BlockInfo::Type::RANDOM;
    }
  }

  /// The two ends of a portal hold its number in `linkCoord.x` until they are linked; a linked end has a row too.
  void LinkPortal(Point at) {
    // `<2` at (3, 4) and `>2` at (6, 5) both start with `linkCoord` (2, 0). Afterwards the
    // entrance holds (6, 5) and the exit (3, 4).
    CellInfo::PortalInfo& entrance = At(at).cellInfo.portalInfoIn;
    if (!entrance.Exists() || entrance.linkCoord.y != 0) return;
    for (const Point to : AllCoords()) {
      CellInfo::PortalInfo& exit = At(to).cellInfo.portalInfoOut;
      // Only the number is compared, not the type, so a `<` and a `(` on the same board need
      // different numbers.
      if (!exit.Exists() || exit.linkCoord != entrance.linkCoord) continue;
      entrance.linkCoord = to;
      exit.linkCoord = at;
      return;
    }
    source_.board.Fail("the portal at " + at.ToString() + " has no exit");
  }

  /// A loop of portals without a creation cell is never refilled, so once one of its blocks has gone, the others would
  /// circle through it for ever.
  void CheckPortalLeadsOut(Point entrance) {
    const auto isFed = [this](Point at) { return At(at).cellInfo.type == CellInfo::Type::CREATE; };
    // The entrances used so far. Meeting one again proves a loop, even one that doesn't contain
    // the starting entrance, and it also bounds the walk. The walk ends without complaint at a
    // creation cell or at a lowest cell that has no entrance.
    std::vector<Point> passed;
    for (Point at = entrance; At(at).cellInfo.portalInfoIn.Exists();) {
      if (std::ranges::count(passed, at) > 0) {
        source_.board.Fail("the portal at " + entrance.ToString() + " leads back into itself");
      }
      passed.push_back(at);
      // A block falls out of the exit and down its column as far as the cells go.
      at = At(at).cellInfo.portalInfoIn.linkCoord;
      if (isFed(at)) return;
      for (Point below = at + Point{0, 1};
           StageInfo::IsOnGrid(below) && At(below).cellInfo.type != CellInfo::Type::EMPTY;
           below = below + Point{0, 1}) {
        at = below;
        if (isFed(at)) return;
      }
    }
  }

  /// A blueprint or a boss is written on the top left cell of its square only.
  void SpreadGroups(Point at) {
    // `hiding` is a copy, since the loop below overwrites the cells. A negative `benchmarkCoord.x`
    // marks a blueprint not yet spread; the copies carry the coordinate, so they are skipped when
    // their own turn comes. `F2` at (3, 4) also fills (4, 4), (3, 5) and (4, 5).
    if (HidingInfo hiding = At(at).hidingInfo; hiding.type != HidingInfo::Type::NONE && hiding.benchmarkCoord.x < 0) {
      hiding.benchmarkCoord = at;
      const std::vector<Point> square = SquareOfCells(at, hiding.side());
      for (const Point member : square) At(member).hidingInfo = hiding;
      // Only the top left cell gets the list of members; the others find it through
      // `benchmarkCoord`.
      At(at).hidingInfo.groupCoordList = square;
    }
    if (BossInfo& boss = At(at).bossInfo; boss.type != BossInfo::Type::NONE) {
      boss.benchmarkCoord = at;
      boss.groupCoordList = SquareOfCells(at, boss.side());
    }
  }

  void ReadMission() {
    Value fields = source_.mission;
    MissionInfo& mission = file_.stageInfo.missionInfo;
    ReadValue(source_.mission["type"], mission.missioinType, kStrict);
    // `MissionInfo` has no field called `type`, so the key is taken out before the rest is read
    // into the record.
    fields.Erase("type");
    // Each box adds an entry of its own, in column order; two boxes of one colour are not added
    // up.
    for (const Point at : AllCoords()) {
      const DeviceInfo& device = At(at).deviceInfo;
      if (device.type == DeviceInfo::Type::ANIMAL_BOX)
        mission.blockDataList.push_back({device.blockType, device.blockCount});
    }
    ReadValue(fields, mission, kStrict);
    // The key itself is looked for, because the record's default of 1 looks the same as a written
    // 1. SCORE and DROP count as 0, so those missions must state their goal.
    if (!fields.Find("goalValue")) mission.goalValue = WholeGoal(mission);
    if (mission.goalValue < 1) source_.mission.Fail("the mission has nothing to do; give it a goalValue");
  }

  /// All that the board holds of what the mission counts.
  int WholeGoal(const MissionInfo& mission) {
    const auto count = [this](auto test) {
      return static_cast<int>(std::ranges::count_if(AllCoords(), [&](Point at) { return test(At(at)); }));
    };
    const eBlockKind counted = MissionInfo::GetBlockKind(mission.missioinType);
    switch (mission.missioinType) {
      case MissionType::SCORE:
      case MissionType::DROP: return 0;
      case MissionType::HIT_BOSS: return count([](auto& cell) { return cell.bossInfo.IsBenchmark(); });
      case MissionType::FIND_ICE: return count([](auto& cell) { return cell.frontInfo.material; });
      case MissionType::SPREAD_ANTIDOTES:
        return count([](auto& cell) { return cell.cellInfo.type != CellInfo::Type::EMPTY; });
      case MissionType::FIND:
        // A blueprint counts once, by its top left cell, whatever its size. With two on the board
        // and `addMaterialCount` {1, 2, 0}, the goal is 3.
        return std::max(count([](auto& cell) { return cell.hidingInfo.IsBenchmark(); }),
                        std::reduce(mission.addMaterialCount.begin(), mission.addMaterialCount.end()));
      default:
        // Counts cells, not levels: hay of level 3 adds 1, and a cell that matches in two layers
        // still adds 1.
        return count([counted](auto& cell) {
          return cell.dummyInfo.blockKind() == counted || cell.deviceInfo.blockKind() == counted ||
                 cell.frontInfo.blockKind() == counted || cell.backInfo.blockKind() == counted ||
                 cell.skinInfo.blockKind() == counted;
        });
    }
  }

  Source source_;
  Value legend_ = ParseYaml(kLegend, "the built-in legend");
  StageFile file_;
};

}  // namespace

StageFile ParseStageSource(const Value& source) {
  StageFile file = StageBuilder(source).Build();
  // `Check` knows nothing of the source, so its message is raised again through `source`.
  try {
    file.Check();
  } catch (const DataError& error) {
    source.Fail(error.what());
  }
  return file;
}

}  // namespace Tumbleroo::Game
