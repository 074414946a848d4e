#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/pooled.h"

// What the obstacles, devices and bosses have in common. For their source files.
namespace Tumbleroo::Game {

inline GameStageManager& TheBoard() { return *GameStageManager::I(); }
inline GameManager& TheDirector() { return *GameManager::I(); }
inline MissionBoard& TheMission() { return *TheDirector().missionBoard; }

/// Removes a random entry from a list that has one, and gives it.
template <class T>
T TakeRandom(std::vector<T>& list) {
  const T taken = Random::Pick(list);
  std::erase(list, taken);
  return taken;
}

/// Takes an object off a list of its kind.
template <class T>
void Unlist(std::vector<Ref<T>>& list, const T* object) {
  std::erase_if(list, [object](const Ref<T>& entry) { return entry.get() == object; });
}

/// Not locked, and holding a colour block with or without a special.
bool HoldsFreeColorBlock(const Cell& cell);
bool HoldsFreeColorOrRainbow(const Cell& cell);
bool HasBack(const Cell& cell, BackInfo::Type type);
/// The playable cells of an area that pass the test. An empty area is the whole board; points off it are skipped.
std::vector<Cell*> CellsInArea(std::span<const Point> area, const std::function<bool(const Cell&)>& test);
void LogNoTarget();

/// A place given from the bottom left corner of the design screen, in the world.
Vec2 FromScreenCorner(Vec2 place);
/// A place over the top edge of the design screen, raised so that a taller screen does not show it either.
Vec2 AboveScreen(float worldX, float height);

/// Sends a picture to the mission icon, which counts it on arrival.
void FlyToMission(int typeIndex, Vec2 from, Vec2 scale);
/// Has the director resolve and refill the board, unless the stage is ending.
void ResumeMatching();
/// Shows an object of a template and starts its particles afresh.
void Replay(Object& burst);

}  // namespace Tumbleroo::Game
