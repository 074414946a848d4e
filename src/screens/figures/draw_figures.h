#pragma once

#include "engine/animation/animator.h"
#include "foundation/prelude.h"

// The props that hand out prizes. Each calls its owner back from an event of its clip.
namespace Tumbleroo {

/// Its clip "Open" has the event `OpenLid`.
class UITreasureBox : public Component {
  COMPONENT(UITreasureBox, Component)

  /// Hides it and forgets the action.
  void Init();
  void Open(std::function<void()> open_action);
  void OpenNow() { Open(nullptr); }
  void OpenLid();

  Ref<Animator> animator;
  bool enable = false;

 private:
  std::function<void()> _openAction;
};

/// It has the clips "Idle" and "Start"; the second has the event `OpenCapsule`.
class UILuckyCapsuleObject : public Component {
  COMPONENT(UILuckyCapsuleObject, Component)

  void GachaStart(std::function<void()> open_capsure_action);
  void GachaStop();
  void OpenCapsule();

  Ref<Animator> animator;
  bool enable = false;

 private:
  std::function<void()> _openCapsureAction;
};

/// The car drives and then waits; the pig starts and then runs.
enum class GachaStep { First = 0, Second = 1, Done = 2 };

/// What the two figures of the character draw share: a run along a curve, nose first.
class UIGachaFigure : public Component {
  COMPONENT(UIGachaFigure, Component)

  /// Puts it back to its start.
  virtual void Init() {}

  float moveTime = 1;
  Ref<Animator> animator;
  bool enable = false;

 protected:
  void OnBegin() override;
  void Reset(Vec2 position, float rotation);
  /// Moves along the curve, turned by `turn` times its heading. At the end it stands upright and answers true.
  bool Run(Vec2 origin, const std::array<Vec2, 4>& curve, float turn);
  void SetStep(GachaStep step);

  GachaStep _step = GachaStep::First;
  float _stepTime = 0;
};

/// Drives up, stops, and opens its door. Clips: "Idle", one that follows the flag "Move", and "Open" with the event
/// `OpenDoor`.
class UIGachaCarObject : public UIGachaFigure {
  COMPONENT(UIGachaCarObject, UIGachaFigure)

  void Init() override;
  void GachaStart(std::function<void()> open_door_action);
  void GachaStop();
  void OpenDoor();

  Vec2 endPos{0, 50};

 protected:
  void OnFrame() override;

 private:
  std::function<void()> _openDoorAction;
};

/// Starts, and runs off. Clips: "Idle", "Action" and "Move".
class UIGachaWildPigObject : public UIGachaFigure {
  COMPONENT(UIGachaWildPigObject, UIGachaFigure)

  void Init() override { Reset(startPos, 0); }
  void ActionStart();
  void ActionStop();

  Vec2 startPos{0, 50};

 protected:
  void OnFrame() override;
};

}  // namespace Tumbleroo
