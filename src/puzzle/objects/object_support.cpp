/*
 * Gathers the small jobs that obstacles, devices and bosses share: testing what a cell holds,
 * listing target cells, placing things relative to the screen and handing control back to the
 * director. Nothing is stored here; each call works on the current board, mission and director.
 */
#include "puzzle/objects/object_support.h"

#include "engine/scene/screen.h"
#include "puzzle/effects/board/mission_effects.h"

namespace Tumbleroo::Game {

bool HoldsFreeColorBlock(const Cell& cell) {
  return !cell.IsLock() && cell.linkBlock && cell.linkBlock->blockInfo.IsMatchBlock();
}

bool HoldsFreeColorOrRainbow(const Cell& cell) {
  if (cell.IsLock() || !cell.linkBlock) return false;
  return cell.linkBlock->blockInfo.IsMatchBlock() || cell.linkBlock->blockInfo.type == BlockInfo::Type::RAINBOW;
}

bool HasBack(const Cell& cell, BackInfo::Type type) { return cell.linkBack && cell.linkBack->backInfo.type == type; }

std::vector<Cell*> CellsInArea(std::span<const Point> area, const std::function<bool(const Cell&)>& test) {
  // With no area given, the test alone decides which cells of the board are listed.
  if (area.empty()) return TheBoard().FindCells(test);
  std::vector<Cell*> cells;
  for (const Point at : area) {
    Cell* cell = TheBoard().CellAt(at);
    if (cell && !cell->IsEmpty() && test(*cell)) cells.push_back(cell);
  }
  return cells;
}

void LogNoTarget() { Log::Info("Error : target cell list is empty..."); }

Vec2 FromScreenCorner(Vec2 place) { return TheBoard().cellRoot->WorldTransform().Apply(place); }

Vec2 AboveScreen(float worldX, float height) {
  constexpr float kDesignHeight = 1280;
  // The surplus over the design height is added first: height 1350 on a screen 1600 high becomes
  // 1670.
  return {worldX, FromScreenCorner({0, height + Screen::Size().y - kDesignHeight}).y};
}

void FlyToMission(int typeIndex, Vec2 from, Vec2 scale) {
  SpawnEffect<MaterialMissionEffect>("MaterialMissionEffect", from)
      .Init(TheMission().missionBoardInfo.stageKind, typeIndex, from, TheMission().IconPosition(), scale);
}

void ResumeMatching() {
  using State = GameManager::State;
  // A finished stage keeps its state, so a late effect cannot restart matching after SUCCESS or
  // FAIL.
  if (TheDirector().state != State::SUCCESS && TheDirector().state != State::FAIL) TheDirector().SetState(State::MATCH);
}

void Replay(Object& burst) {
  // Switching off first matters when the object is still active from an earlier burst.
  burst.SetActive(false);
  burst.SetActive(true);
}

}  // namespace Tumbleroo::Game
