/*
 * Runs the prize props by clips and step timers. An owner starts a prop with an action, the prop
 * plays a clip, and an event of that clip calls the operation that hands control back. The car and
 * the pig are moved in code as well: their OnFrame adds up `_stepTime`, and SetStep puts it back
 * to zero at each change of step. Both skip their frames while `enable` is false.
 */
#include "screens/figures/draw_figures.h"

#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "foundation/corvane/util.h"

namespace Tumbleroo {
namespace {

// Each runs from its second point to its third.
constexpr std::array<Vec2, 4> kCarCurve{{{700, -1000}, {660, -320}, {0, 0}, {-370, -310}}};
constexpr std::array<Vec2, 4> kPigCurve{{{370, -310}, {0, 0}, {-600, -260}, {-700, -800}}};
constexpr float kCarStartRotation = -90;
constexpr float kDoorDelaySeconds = 0.5f;
/// A clip that has just been asked for is given this long before its end is looked for.
constexpr float kClipStartSeconds = 0.2f;

/// Takes a copy, because the action may stop the prop and so forget itself.
void Call(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

REGISTER_COMPONENT(UITreasureBox, FIELDS(animator), OPERATIONS(OpenLid));

void UITreasureBox::Init() {
  object().SetActive(false);
  _openAction = nullptr;
  enable = false;
}

void UITreasureBox::Open(std::function<void()> open_action) {
  // Init clears the action, the flag and the active state, so it has to come before the lines that
  // set them.
  Init();
  object().SetActive(true);
  _openAction = std::move(open_action);
  enable = true;
  animator->Play("Open");
}

void UITreasureBox::OpenLid() { Call(_openAction); }

REGISTER_COMPONENT(UILuckyCapsuleObject, FIELDS(animator), OPERATIONS(OpenCapsule));

void UILuckyCapsuleObject::GachaStart(std::function<void()> open_capsure_action) {
  _openCapsureAction = std::move(open_capsure_action);
  enable = true;
  animator->Play("Start");
}

void UILuckyCapsuleObject::GachaStop() {
  _openCapsureAction = nullptr;
  enable = false;
  animator->Play("Idle");
}

void UILuckyCapsuleObject::OpenCapsule() { Call(_openCapsureAction); }

REGISTER_COMPONENT(UIGachaFigure, FIELDS(moveTime, animator));

void UIGachaFigure::OnBegin() {
  // A start that came before OnBegin has already set `enable`; a reset here would throw the figure
  // back to its idle clip.
  if (!enable) Init();
}

void UIGachaFigure::SetStep(GachaStep step) {
  _step = step;
  _stepTime = 0;
}

void UIGachaFigure::Reset(Vec2 position, float rotation) {
  object().position = position;
  object().rotation = rotation;
  animator->Play("Idle");
  SetStep(GachaStep::First);
}

bool UIGachaFigure::Run(Vec2 origin, const std::array<Vec2, 4>& curve, float turn) {
  // Asking for the end first keeps a long frame from running past the curve, and a moveTime of 0
  // arrives at once instead of dividing by zero.
  const bool hasArrived = _stepTime >= moveTime;
  const Vec2 offset = hasArrived
                          ? curve[2]
                          : Corvane::Util::GetSplineCurve(curve[0], curve[1], curve[2], curve[3], _stepTime / moveTime);
  // The heading is taken from the way covered in this frame, so the old position is kept while the
  // new one is stored.
  const Vec2 before = std::exchange(object().position, origin + offset);
  object().rotation = hasArrived ? 0 : turn * Corvane::Util::ContAngle(Vec2(-1, 0), object().position - before);
  return hasArrived;
}

REGISTER_COMPONENT(UIGachaCarObject, FIELDS(endPos), OPERATIONS(OpenDoor));

void UIGachaCarObject::Init() {
  animator->SetBool("Move", false);
  // Run adds the same offsets to endPos: with the default (0, 50) the car starts at (660, -270)
  // and stops at (0, 50).
  Reset(endPos + kCarCurve[1], kCarStartRotation);
}

void UIGachaCarObject::GachaStart(std::function<void()> open_door_action) {
  object().SetActive(true);
  Init();
  _openDoorAction = std::move(open_door_action);
  enable = true;
  animator->SetBool("Move", true);
}

void UIGachaCarObject::GachaStop() {
  Init();
  _openDoorAction = nullptr;
  enable = false;
}

void UIGachaCarObject::OpenDoor() { Call(_openDoorAction); }

void UIGachaCarObject::OnFrame() {
  if (!enable) return;
  _stepTime += Time::Delta();
  if (_step == GachaStep::First && Run(endPos, kCarCurve, -1)) {
    animator->SetBool("Move", false);
    // This zeroes the time, so the wait for the door counts from the arrival. `Done` matches
    // neither branch, and the car then stands until it is stopped or started again.
    SetStep(GachaStep::Second);
  } else if (_step == GachaStep::Second && _stepTime >= kDoorDelaySeconds) {
    animator->Play("Open");
    SetStep(GachaStep::Done);
  }
}

REGISTER_COMPONENT(UIGachaWildPigObject, FIELDS(startPos));

void UIGachaWildPigObject::ActionStart() {
  object().SetActive(true);
  Init();
  enable = true;
  animator->Play("Action");
}

void UIGachaWildPigObject::ActionStop() {
  Init();
  enable = false;
}

void UIGachaWildPigObject::OnFrame() {
  if (!enable) return;
  _stepTime += Time::Delta();
  if (_step == GachaStep::First && _stepTime >= kClipStartSeconds && animator->HasEnded()) {
    animator->Play("Move");
    // Run reads `_stepTime` too; without this reset the seconds spent on "Action" would count as
    // way already run.
    SetStep(GachaStep::Second);
  } else if (_step == GachaStep::Second && Run(startPos, kPigCurve, 1)) {
    SetStep(GachaStep::Done);
  }
}

}  // namespace Tumbleroo
