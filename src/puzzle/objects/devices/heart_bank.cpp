/*
 * Leads hearts along lines of track into a bank. SetDevice chains the loose steps of each line
 * from heart to bank, then places track pieces and hearts on the board. A hit on a heart adds
 * steps to its debt and reserves the cells ahead; MoveHeart pays them off one by one, each arrival
 * calling it again, until the debt is gone or the bank is reached. Hearts edit the bank's own step
 * lists as they walk, and the bank's side marks are worked out afresh from the board.
 */
#include "puzzle/objects/devices/heart_bank.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "puzzle/blocks/block_match.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {
namespace {

using LineInfo = HeartLineInfo::LineInfo;
using Shape = LineInfo::eHeartLineType;

// This order is shared by every table indexed by side here, by objLine and by the cells from
// nearCells, so it cannot be changed in one place alone. Up is -1 in y.
enum Side { Top, Bottom, Left, Right, SideCount };
constexpr std::array<Point, SideCount> kSteps{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
constexpr std::array kOpposite{Bottom, Top, Right, Left};

// A corner piece is named after its place in a rectangle, not after its openings: the top right
// corner opens to the left and to the bottom.
bool Opens(Shape shape, int side) {
  switch (shape) {
    using enum Shape;
    case eHeartLineType_Heart: return true;
    case eHeartLineType_Vertical: return side == Top || side == Bottom;
    case eHeartLineType_Horizontal: return side == Left || side == Right;
    case eHeartLineType_TopRight: return side == Left || side == Bottom;
    case eHeartLineType_TopLeft: return side == Right || side == Bottom;
    case eHeartLineType_BottomLeft: return side == Top || side == Right;
    case eHeartLineType_BottomRight: return side == Top || side == Left;
    default: return false;
  }
}

/// Whether a line piece that lies on that side of a cell opens back towards it.
bool Fits(Shape piece, int side) { return piece != Shape::eHeartLineType_Heart && Opens(piece, kOpposite[side]); }

/// Clears the way for a heart: covers go without a hit, and specials fire.
void ClearForHeart(Cell& cell) {
  if (cell.linkFront) cell.linkFront->Destroy();
  if (cell.linkSkin) cell.linkSkin->Destroy();
  BlockBase* block = cell.linkBlock;
  if (!block) return;
  // A rainbow is removed by its plain Remove, ahead of the test for specials, so it does not go
  // through the call with options below.
  if (block->blockInfo.type == BlockInfo::Type::RAINBOW) return block->Remove();
  if (block->blockInfo.IsSpecial()) {
    return block->object().Require<BlockMatch>().Remove(ObjectBase::DestroyType::NORMAL, /*remove_near_object=*/false,
                                                        /*enable_effect=*/true, /*enable_mission_effect=*/true,
                                                        /*bIsItem=*/true);
  }
  cell.SetProtection(false);
  block->Destroy();
}

}  // namespace

REGISTER_COMPONENT(DeviceHeartBank, FIELDS(objHeartGetEffect, objLine), OPERATIONS(CheckAllHeartGet));

Cell& DeviceHeartBank::OwnCell() const { return *TheBoard().GetCell(position()); }

void DeviceHeartBank::SetDevice(const DeviceInfo& device_info) {
  Base::SetDevice(device_info);
  InitHeartLine();
}

void DeviceHeartBank::InitHeartLine() {
  for (HeartLineInfo& line : deviceInfo.lHeartLine) {
    // The bank's own cell joins the steps as the end of the chain. This must happen before
    // SetNextPoint, which keeps pointers into the vector that a later push_back could invalidate.
    line.lLineType.push_back({.linkCoord = OwnCell().coord});
    // A step that is never chained leads off the board, that is nowhere.
    for (LineInfo& step : line.lLineType) step.NextCoord = {-1, -1};
    // Chaining comes first, because MakeHeartLine reads each heart's next cell from NextCoord.
    SetNextPoint(line);
    MakeHeartLine(line);
  }
  // Runs after all lines are placed, since it looks at the pieces and hearts on the neighbouring
  // cells.
  CheckLine();
}

// Walks from the heart and links each step to a neighbour not yet used. A heart at (2,3), a
// horizontal piece at (3,3) and the bank at (4,3) give (2,3) to (3,3) to (4,3), and the bank's
// step keeps {-1, -1}. If steps are left over that cannot be reached, it logs the place and keeps
// the links made so far.
void DeviceHeartBank::SetNextPoint(HeartLineInfo& line) {
  LineInfo* current = nullptr;
  std::vector<LineInfo*> unchained;
  for (LineInfo& step : line.lLineType) {
    if (step.type == Shape::eHeartLineType_Heart) {
      current = &step;
    } else {
      unchained.push_back(&step);
    }
  }
  while (current && !unchained.empty()) {
    const int index = CheckConnectLineCell(*current, unchained);
    if (index < 0) {
      Log::Info("HertLine Check Error");
      Log::Info("nowInfo.type = {0}", EnumName(current->type));
      return Log::Info("nowInfo.linkCoord = {0}", current->linkCoord.ToString());
    }
    current->NextCoord = unchained[index]->linkCoord;
    current = unchained[index];
    // Drops just the pointer, not the step. Each step is thus used once, and the loop must end.
    unchained.erase(unchained.begin() + index);
  }
}

// Returns an index into the given steps, or -1 if nothing follows. A piece follows when both cells
// open towards each other; if several do, the last side in order wins.
int DeviceHeartBank::CheckConnectLineCell(const LineInfo& nowInfo, std::span<LineInfo* const> lineInfo) {
  if (nowInfo.type == Shape::eHeartLineType_None) return -1;
  int piece = -1, bank = -1;
  for (int side = Top; side < SideCount; ++side) {
    const auto near = std::ranges::find(lineInfo, nowInfo.linkCoord + kSteps[side], &LineInfo::linkCoord);
    if (near == lineInfo.end()) continue;
    const auto index = static_cast<int>(near - lineInfo.begin());
    if (Opens(nowInfo.type, side) && Fits((*near)->type, side)) piece = index;
    if ((*near)->type == Shape::eHeartLineType_None) bank = index;
  }
  // The bank is the second choice, so a line that runs along the bank's edge follows its remaining
  // pieces before it turns in.
  return piece >= 0 ? piece : bank;
}

void DeviceHeartBank::MakeHeartLine(const HeartLineInfo& line) {
  GameStageManager& board = TheBoard();
  for (const LineInfo& step : line.lLineType) {
    Cell* cell = board.CellAt(step.linkCoord);
    if (!cell || step.type == Shape::eHeartLineType_None) continue;
    if (step.type != Shape::eHeartLineType_Heart) {
      if (cell->linkBack) cell->linkBack->Destroy();
      // The shape is stored as the level of the back object, and CheckLine casts it back from
      // there.
      board.PlaceBack("Back_HeartLine", *cell,
                      {.type = BackInfo::Type::HEARTLINE, .level = static_cast<int>(step.type)});
      continue;
    }
    if (cell->linkBlock) cell->linkBlock->Destroy();
    if (cell->linkDummy) cell->linkDummy->Destroy();
    auto& heart =
        board.PlaceDummy("Dummy_Heart", *cell, {.blockType = BlockInfo::Type::HEART}).object().Require<DummyHeart>();
    // Set before SetBackLine, which points the heart's own bit of line towards nextCell. For an
    // unchained step this is null and the bit is hidden.
    heart.nextCell = board.CellAt(step.NextCoord);
    heart.nHeartIndex = line.nHearIndex;
    heart.HeartBank = this;
    heart.SetBackLine();
    board.lHeart.push_back(&heart);
  }
}

void DeviceHeartBank::CheckLine() {
  const Cell& own = OwnCell();
  for (int side = Top; side < SideCount; ++side) {
    const Cell* near = own.nearCells()[side];
    // A side is marked if a piece there opens towards the bank. A heart on that cell overrules
    // this: it counts only if the bank is its very next cell, unless it is already being removed.
    bool connected =
        near && HasBack(*near, BackInfo::Type::HEARTLINE) && Fits(static_cast<Shape>(near->linkBack->level), side);
    const auto* heart = near ? dynamic_cast<DummyHeart*>(near->linkDummy.get()) : nullptr;
    if (heart && !heart->bisRemoving) connected = heart->nextCell.get() == &own;
    objLine[side]->SetActive(connected);
  }
}

void DeviceHeartBank::PlayHeartGetEffect() {
  object().Require<Animator>().Play("heartbank_ani");
  Replay(*objHeartGetEffect);
  CheckLine();
}

void DeviceHeartBank::CheckAllHeartGet() {
  // The marks are refreshed first, because the test below reads the answer from them.
  CheckLine();
  if (std::ranges::any_of(objLine, [](const Object* mark) { return mark->IsActiveSelf(); })) return;
  object().Require<Animator>().Play("heartbank_complete");
}

REGISTER_COMPONENT(DummyHeart, FIELDS(objEffectHeartZunk, objEffectHeartShine, objBackLine, objEffectWait),
                   OPERATIONS(MoveHeart));

void DummyHeart::SetDummy(const DummyInfo& dummy_info) {
  Base::SetDummy(dummy_info);
  bisRemoving = _moving = false;
  nDemage = 0;
}

// Gives the bank's own list, not a copy, so what StepOnto erases is gone for the bank as well.
// HeartBank and nHeartIndex must be set, and the bank must have a line with that index. The search
// runs from the back, so the last such line wins.
std::vector<LineInfo>& DummyHeart::Steps() const {
  auto& lines = HeartBank->deviceInfo.lHeartLine;
  return std::ranges::find(lines.rbegin(), lines.rend(), nHeartIndex, &HeartLineInfo::nHearIndex)->lLineType;
}

// Null if the cell is not on the line or nothing follows it.
Cell* DummyHeart::CellAfter(const Cell& cell) const {
  const auto step = std::ranges::find(Steps(), cell.coord, &LineInfo::linkCoord);
  return step == Steps().end() ? nullptr : TheBoard().CellAt(step->NextCoord);
}

bool DummyHeart::SubLevel(int sub_) {
  Log::Info("Get Heart Demage = {0}", sub_);
  // Damage is a debt of steps, not lost life: a hit of 2 makes the heart walk two cells. Hits
  // during a walk add to it.
  nDemage += sub_;
  AddNextCellList();
  object().Require<Animator>().Play("heart_attacted");
  PlayFx("heart-demage");
  objEffectWait->SetActive(true);
  return false;
}

void DummyHeart::AddNextCellList() {
  auto& awaited = TheBoard().lHeartNextMove;
  Cell* cell = nextCell;
  // Reserves as many cells ahead as steps are owed, fewer if the line ends sooner, and skips those
  // already listed.
  for (int step = 0; cell && step < nDemage; ++step, cell = CellAfter(*cell)) {
    if (std::ranges::find(awaited, cell, &Ref<Cell>::get) == awaited.end()) awaited.push_back(cell);
  }
}

void DummyHeart::CreateDestroyEffect() {
  if (level > 0) PlayParticle("02_heart_zunk", position());
}

// The result is a Side, since nearCells has that order, or -1 if the cell is null or no neighbour.
int DummyHeart::NextCellDirectionType(const Cell* cell) const {
  if (!cell || !linkCell) return -1;
  const auto sides = linkCell->nearCells();
  const auto side = std::ranges::find(sides, cell);
  return side == sides.end() ? -1 : static_cast<int>(side - sides.begin());
}

void DummyHeart::SetBackLine() {
  // The picture points down when unturned, hence 0 for Bottom.
  static constexpr std::array<float, SideCount> kTurns{180, 0, -90, 90};
  const int side = NextCellDirectionType(nextCell);
  objBackLine->SetActive(side >= 0);
  if (side >= 0) objBackLine->rotation = kTurns[side];
}

void DummyHeart::MoveHeart() {
  if (_moving) return;  // The arrival takes the next step.
  objEffectWait->SetActive(false);
  // Called before the early returns, so matching resumes even when there is no step to take.
  ResumeMatching();
  // At the end of the line the remaining debt is void.
  if (!nextCell) nDemage = 0;
  if (nDemage == 0) return;

  // StepOnto replaces nextCell, so the cell being entered is held separately for the flight below.
  Cell& cell = *nextCell;
  objBackLine->SetActive(false);
  Unlist(TheBoard().lHeartNextMove, &cell);
  _moving = true;
  // Has to be set before PlayHeartGetEffect: its CheckLine would otherwise still treat this heart
  // as waiting beside the bank and keep the mark lit.
  bisRemoving = dynamic_cast<DeviceHeartBank*>(cell.linkDevice.get()) != nullptr;
  if (bisRemoving) {
    HeartBank->PlayHeartGetEffect();
  } else {
    StepOnto(cell);
  }
  // For an ordinary step the board links have already changed; just the picture still has to
  // travel.
  Tween::Move(object(), cell.position(), moveTime).SetEase(Ease::Linear).OnComplete([this] {
    bisRemoving ? DeleteHeart() : OnArrival();
  });
  object().Require<Animator>().Play("heart_attacted");
  --nDemage;
}

void DummyHeart::StepOnto(Cell& cell) {
  if (cell.linkDummy) cell.linkDummy->Destroy();
  // The direction is measured from linkCell, so this comes before the heart is linked to the new
  // cell.
  if (auto* piece = dynamic_cast<BackHeartLine*>(cell.linkBack.get())) piece->PlayEffect(NextCellDirectionType(&cell));
  if (cell.linkHiding) cell.linkHiding->Destroy();
  ClearForHeart(cell);

  // The next cell is looked up before the erase, because the erased step is the one that holds it.
  nextCell = CellAfter(cell);
  std::erase_if(Steps(), [&cell](const LineInfo& step) { return step.linkCoord == cell.coord; });
  linkCell->SetLinkDummy(nullptr);
  cell.SetLinkDummy(this);
  PlayParticle("02_heart_spectrum", position());
  Replay(*objEffectHeartZunk);
  PlayFx("heart-move");
}

void DummyHeart::OnArrival() {
  // Cleared before MoveHeart, which would otherwise return at once and leave the remaining steps
  // untaken.
  _moving = false;
  if (!linkCell) return;
  // Clears the cell again, in case a block has come into it during the flight.
  ClearForHeart(*linkCell);
  SetBackLine();
  MoveHeart();
  if (nDemage <= 0) Replay(*objEffectHeartShine);
}

void DummyHeart::DeleteHeart() {
  auto& hearts = TheBoard().lHeart;
  // Removed from the list before it is counted: the last but one of three hearts to arrive leaves
  // 1.
  Unlist(hearts, this);
  Destroy(true);
  MissionBoard::MissionBoardInfo& mission = TheMission().missionBoardInfo;
  if (mission.stageKind == eStageKind::HeartBank) mission.remainCount = static_cast<int>(hearts.size());
  TheDirector().AddQuestBlock(dummyInfo.blockKind());
  PlayFx("heart-get");
  // A heart that enters the bank does not return to MoveHeart, so matching is resumed here.
  ResumeMatching();
}

REGISTER_COMPONENT(BackHeartLine, OPERATIONS(EndEffect));

void BackHeartLine::PlayEffect(int nType) {
  static constexpr std::array kWays{"up", "down", "left", "right"};
  // A side of -1, from cells that do not touch, plays nothing. Otherwise 3, for instance, picks
  // "HeartLine_disappear_right".
  if (nType < 0 || nType >= SideCount) return;
  object().Require<Animator>().Play(Format("HeartLine_disappear_{0}", kWays[nType]));
}

}  // namespace Tumbleroo::Game
