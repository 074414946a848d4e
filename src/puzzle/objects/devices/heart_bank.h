#pragma once

#include <array>
#include <span>

#include "engine/animation/animator.h"
#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// Where the hearts go. It lays out its lines and their hearts itself.
class DeviceHeartBank : public DeviceBase {
  COMPONENT(DeviceHeartBank, DeviceBase)
  using LineInfo = HeartLineInfo::LineInfo;

  /// The marks of the lines that still come in: top, bottom, left, right.
  std::array<Ref<Object>, 4> objLine;

  void SetDevice(const DeviceInfo& device_info) override;
  void PlayHeartGetEffect();
  /// An event of its animation.
  void CheckAllHeartGet();
  /// The index of the step that follows `nowInfo`, or -1.
  static int CheckConnectLineCell(const LineInfo& nowInfo, std::span<LineInfo* const> lineInfo);

 private:
  void InitHeartLine();
  /// Chains the steps from the heart to the bank.
  static void SetNextPoint(HeartLineInfo& line);
  void MakeHeartLine(const HeartLineInfo& line);
  void CheckLine();
  /// Known before the bank is linked to it.
  Cell& OwnCell() const;

  Ref<Object> objHeartGetEffect;
};

/// Each hit pushes it one step along its line, clearing the cell that it enters.
class DummyHeart : public DummyBase {
  COMPONENT(DummyHeart, DummyBase)

  static constexpr float moveTime = 0.15f;

  /// Empty where the line is broken.
  Ref<Cell> nextCell;
  int nHeartIndex = -1;
  Ref<DeviceHeartBank> HeartBank;
  /// The steps that it has still to make.
  int nDemage = 0;
  /// It is entering the bank.
  bool bisRemoving = false;

  void SetDummy(const DummyInfo& dummy_info) override;
  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override;
  /// One step; an event of the hit animation starts the first.
  void MoveHeart();
  /// Points its arrow at `nextCell`.
  void SetBackLine();
  /// 0 to 3 for its top, bottom, left and right neighbour, else -1.
  int NextCellDirectionType(const Cell* cell) const;
  void DeleteHeart();

 private:
  std::vector<HeartLineInfo::LineInfo>& Steps() const;
  /// Where its line goes from that cell, or null.
  Cell* CellAfter(const Cell& cell) const;
  void AddNextCellList();
  void StepOnto(Cell& cell);
  void OnArrival();

  Ref<Object> objEffectHeartZunk, objEffectHeartShine, objBackLine, objEffectWait;
  bool _moving = false;
};

/// A piece of a heart's line. Its level is its shape.
class BackHeartLine : public BackBase {
  COMPONENT(BackHeartLine, BackBase)

  /// Vanishes upward (0), downward, to the left or to the right (3).
  void PlayEffect(int nType);
  /// An event of those animations.
  void EndEffect() { Destroy(true); }
};

}  // namespace Tumbleroo::Game
