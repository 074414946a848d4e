/*
 * Turns the text of a stage file into a checked `StageFile` and back. `Load` supplies the text,
 * and `Read` takes the result from the stage read last, from a thread that `ReadAhead` started, or
 * by deciphering on the spot. It then fills the records, drops stray points, runs `Check` and
 * remembers the stage. The remembered stage and the one being read ahead are matched by text and
 * key, not by id, so changed text is never answered with an old result.
 */
#include "puzzle/stage/stage_file.h"

#include <future>

#include "foundation/app_settings.h"
#include "foundation/corvane/util.h"
#include "foundation/resources/resource_manager.h"

namespace Tumbleroo::Game {
namespace {

constexpr size_t kMedalCount = 3, kBlueprintSizes = 3;
/// Far above any sensible weight, and low enough that a table's sum cannot overflow.
constexpr int kMaxWeight = 1'000'000;

// Texts by stage id that `Load` prefers to the bundle's.
RunLocal<std::map<int, std::string>> substitutes;

/// The stage read last: one played again is not deciphered and parsed again.
struct LastRead {
  std::string text, key;
  StageFile file;
};
RunLocal<std::optional<LastRead>> lastRead;

/// The stage's record and those of its cells, as parsed but not yet read. Uses nothing of the run, so that a thread may
/// make it.
struct Deciphered {
  Value stage, cells;
};

/// A stage being deciphered on a thread of its own.
struct ReadingAhead {
  std::string text, key;
  std::future<Deciphered> deciphered;
};
// Holds one stage at most; `Read` empties it whether or not it fits.
RunLocal<std::optional<ReadingAhead>> readingAhead;

void Require(bool condition, const std::string& problem) {
  if (!condition) throw DataError(problem);
}

void CheckColors(const CreateMatchBlockInfo& table, const std::string& owner) {
  int total = 0;
  for (const auto& entry : table.blockDataList) {
    // The limit is on the sum: after weights of 900,000 the next may be 100,000 at most. Comparing
    // with what is left, before adding, keeps `total` itself from overflowing.
    Require(entry.prob >= 0 && entry.prob <= kMaxWeight - total, owner + " has a colour weight out of range");
    Require(IsEnumMember(entry.type), owner + " has an unknown colour");
    total += entry.prob;
  }
}

void CheckCell(const StageDisposeInfo& record, Point at) {
  const std::string name = "cell " + at.ToString();
  const CellInfo& cell = record.cellInfo;
  Require(cell.bgIndex.size() >= CellInfo::kBgCount, name + " has too few bgIndex entries");
  // The link is looked at only when there is a portal, so a cell without one may hold any
  // coordinate.
  Require(!cell.portalInfoIn.Exists() || StageInfo::IsOnGrid(cell.portalInfoIn.linkCoord),
          name + " has a portal that leads off the grid");
  CheckColors(cell.createMatchBlockInfo, name);
  Require(IsEnumMember(record.blockInfo.type) && IsEnumMember(record.blockInfo.special),
          name + " has an unknown block");
  Require(IsEnumMember(record.hidingInfo.size), name + " hides something of an unknown size");

  const BossInfo& boss = record.bossInfo;
  // Only the top left cell lists the group, so the boss is checked once, from there.
  if (boss.type == BossInfo::Type::NONE || !boss.IsBenchmark()) return;
  // This has to come before the square is built, since `side()` is computed from `size`. `S3X3` is
  // 1, which gives 3 cells a side.
  Require(IsEnumMember(boss.type) && IsEnumMember(boss.size), name + " has an unknown boss");
  Require(std::ranges::all_of(SquareOfCells(at, boss.side()), StageInfo::IsOnGrid),
          name + " has a boss that reaches off the grid");
}

/// A stray point in a list of cells costs only that point.
void DropPointsOffGrid(std::vector<Point>& points) {
  if (std::erase_if(points, std::not_fn(StageInfo::IsOnGrid)) > 0) Log::Warning("The stage lists cells off the grid");
}

Deciphered Decipher(std::string_view text, std::string_view key) {
  // The pairs go first: replacing a lone "\r" first would make two line ends of each "\r\n" and
  // move the enciphered lines down.
  const std::vector<std::string> lines = Split(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"), '\n');
  Require(lines.size() >= 3, "the file has fewer than three lines");
  return {ParseJson(Corvane::Util::Decrypt(lines[1], key)), ParseJson(Corvane::Util::Decrypt(lines[2], key))};
}

/// The stage read last, when it was read from that text with that key.
const StageFile* ReadLast(std::string_view text, std::string_view key) {
  // The pointer leads into the remembered stage and holds only until that is replaced, so `Read`
  // copies from it at once.
  const std::optional<LastRead>& last = *lastRead;
  return last && last->text == text && last->key == key ? &last->file : nullptr;
}

CellGrid<StageDisposeInfo> CellsOf(const Value& list) {
  // Ensures that the iterator below cannot run past the end; surplus elements are ignored.
  Require(list.items().size() >= AllCoords().size(), "the file describes too few cells");
  CellGrid<StageDisposeInfo> cells;
  auto element = list.items().begin();
  // Elements carry no coordinates; their position in the list decides the cell. The order is that
  // of `AllCoords`, column by column, and `Write` uses the same.
  for (const auto [x, y] : AllCoords()) {
    ReadValue(*element++, cells[x][y]);
    DropPointsOffGrid(cells[x][y].hidingInfo.groupCoordList);
  }
  return cells;
}

}  // namespace

const std::string& Define::VALUE::SECRET_KEY() { return AppSettings::Current().stageKey; }

StageFile StageFile::Read(std::string_view text, std::string_view key) {
  if (const StageFile* last = ReadLast(text, key)) return *last;
  // Taken out because a future gives its result only once. If it belongs to another stage, it is
  // dropped on return, which waits for its thread to end.
  std::optional<ReadingAhead> ahead = std::exchange(*readingAhead, std::nullopt);
  // `get` waits for the thread if need be and rethrows what it threw, so a bad file fails here
  // just as it does without reading ahead.
  const Deciphered records =
      ahead && ahead->text == text && ahead->key == key ? ahead->deciphered.get() : Decipher(text, key);
  StageFile file{FromValue<StageInfo>(records.stage), CellsOf(records.cells)};
  DropPointsOffGrid(file.stageInfo.frontSpiderWebInfo.areaPointList);
  DropPointsOffGrid(file.stageInfo.dummyTurretInfo.areaPointList);
  // Checked before it is remembered, so a file that fails is never returned by `ReadLast`.
  file.Check();
  *lastRead = LastRead{std::string(text), std::string(key), file};
  return file;
}

// Takes plain JSON, not enciphered text, and leaves the remembered stage alone.
CellGrid<StageDisposeInfo> StageFile::ReadCells(std::string_view json) { return CellsOf(ParseJson(json)); }

std::string StageFile::Write(std::string_view key) const {
  // An absent layer reads as its defaults, and most cells have none but their own.
  const Value blank = ToValue(StageDisposeInfo());
  Value cells = Value::List();
  for (const auto [x, y] : AllCoords()) {
    Value cell = ToValue(stageDisposeInfos[x][y]);
    std::erase_if(cell.members(), [&](const Value::Member& layer) { return layer.value == blank[layer.key]; });
    // A cell with nothing but defaults is still appended, as an empty object, or the cells after
    // it would shift.
    cells.Append(std::move(cell));
  }
  return Format("{0}\n{1}\n{2}\n", ToJson(StageDataFileHeader()), Corvane::Util::Encrypt(ToJson(stageInfo), key),
                Corvane::Util::Encrypt(DumpJson(cells), key));
}

void StageFile::Check() const {
  Require(stageInfo.medalScores.size() >= kMedalCount, "medalScores needs three entries");
  Require(IsEnumMember(stageInfo.missionInfo.missioinType), "the mission is of an unknown kind");
  Require(stageInfo.missionInfo.addMaterialCount.size() <= kBlueprintSizes, "addMaterialCount has too many entries");
  CheckColors(stageInfo.createMatchBlockInfo, "the stage");
  for (const Point at : AllCoords()) CheckCell(stageDisposeInfos[at.x][at.y], at);
}

std::string StageFile::Load(int stageId) {
  if (substitutes->contains(stageId)) return substitutes->at(stageId);
  std::optional<std::string> text = OutGame::ResourceManager::LoadStageText(Format("Stage{0}", stageId));
  if (!text) throw DataError("there is no such stage file");
  // The move is needed because the string sits inside the optional and would otherwise be copied.
  return std::move(*text);
}

void StageFile::ReadAhead(int stageId) {
  std::string text;
  try {
    text = Load(stageId);
  } catch (const std::exception&) {
    return;  // The board says so when it opens.
  }
  const std::string& key = Define::VALUE::SECRET_KEY();
  if (ReadLast(text, key)) return;
  if (const std::optional<ReadingAhead>& ahead = *readingAhead; ahead && ahead->text == text && ahead->key == key) {
    return;
  }
  // The launch policy forces a thread; the default could put the work off until `get`. The thread
  // has copies of its own, since `text` is moved away below and `key` refers to the settings.
  // Storing the new future waits for an earlier one's thread to end.
  std::future<Deciphered> deciphered =
      std::async(std::launch::async, [text, key = std::string(key)] { return Decipher(text, key); });
  *readingAhead = ReadingAhead{std::move(text), key, std::move(deciphered)};
}

void StageFile::Substitute(int stageId, std::optional<std::string> text) {
  // Erased first because `emplace` keeps an entry that is already there.
  substitutes->erase(stageId);
  if (text) substitutes->emplace(stageId, std::move(*text));
}

}  // namespace Tumbleroo::Game
