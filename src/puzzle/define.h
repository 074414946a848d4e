#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "foundation/prelude.h"

namespace Tumbleroo::Game {

class Cell;

namespace Define {

/// The puzzle's constants.
struct VALUE {
  /// The distance between neighbouring cells.
  static constexpr float CELL_SIZE = 74;
  /// The chapter backgrounds start again after this many.
  static constexpr int MAX_CHAPTER = 106;
  /// What a boss loses to a removal next to it, and to a special effect.
  static constexpr int MATCH_DAMAGE = 3, SPECIAL_DAMAGE = 10;
  /// Moves between two strikes of the mystery item.
  static constexpr int MYSTERY_EFFECT_CURSOR = 8;
  /// The text that the stage files are enciphered with; a setting.
  static const std::string& SECRET_KEY();
};

/// A place on the grid, or a step across it: x runs to the right and y downward.
struct Point {
  int x = 0, y = 0;
  RECORD(Point, x, y);

  static constexpr Point Zero() { return {0, 0}; }
  static constexpr Point One() { return {1, 1}; }
  constexpr Point operator+(Point step) const { return {x + step.x, y + step.y}; }
  bool operator==(const Point&) const = default;
  int GetHashCode() const { return x ^ y; }
  std::string ToString() const { return Format("({0}, {1})", x, y); }
};

ENUM(MatchType, NONE, THREE, SQUARE, COLUMN, ROW, CROSS, FIVE, BENEFIT);

/// The shapes of every kind of match, as steps from the benchmark cell, which is never listed. The first that fits
/// wins.
struct MatchPattern {
  using Pattern = std::vector<Point>;
  using Table = std::vector<Pattern>;

  static const Table three, square, column, row, cross, five, benefit;
  /// Empty for `NONE`.
  static std::span<const Pattern> Of(MatchType type);
};

/// One possible move.
struct HintInfo {
  NESTED_ENUM(State, NO, UP, DOWN, LEFT, RIGHT);

  /// The cell whose block is to be moved, and the way it goes.
  Ref<Cell> benchmarkCell;
  State state = State::NO;
  /// The benchmark, then the cells that its block would match with, or the partner of a special pair.
  std::vector<Ref<Cell>> enableMatchCellList;

  void Init() { *this = {}; }
};

/// The touch that the director is following.
struct TouchInfo {
  static constexpr int kNoFinger = -1;

  int fingerId = kNoFinger;
  Vec2 position;

  void Init() { *this = {}; }
};

}  // namespace Define

using Define::HintInfo;
using Define::MatchPattern;
using Define::MatchType;
using Define::Point;
using Define::TouchInfo;

}  // namespace Tumbleroo::Game
