/*
 * Implements components that work on their own object or on configured targets, driven by the
 * engine's callbacks. ExecuteFunction looks up operations by name and calls them with one
 * configured argument. AutoDisableObject measures each frame how far its object's life has gone,
 * blends in the closing effects, and finally restores the original look and switches the object
 * off or destroys it. AutoStartAnimation starts a state at each activation.
 */
#include "foundation/corvane/self_acting.h"

#include "engine/input/collider.h"
#include "engine/scene/register.h"
#include "engine/scene/screen.h"

namespace Corvane {

REGISTER_COMPONENT(KeepAcrossScenesObject);
REGISTER_COMPONENT(EditorOnlyObject);

REGISTER_COMPONENT(ExecuteFunction, FIELDS(fuctionDataList, startActive), OPERATIONS(ExcuteAll, Execute));

void ExecuteFunction::OnBegin() {
  active = startActive;
  if (!active) StartRoutine(ActivateAtEndOfFrame());
}

Routine ExecuteFunction::ActivateAtEndOfFrame() {
  co_await EndOfFrame();
  active = true;
}

void ExecuteFunction::ExcuteAll() {
  for (int i = 0; i < std::ssize(fuctionDataList); ++i) Execute(i);
}

void ExecuteFunction::Execute(int index_) {
  // Calls that come before activation or with an index outside the list are dropped silently.
  if (!active || index_ < 0 || index_ >= std::ssize(fuctionDataList)) return;
  const ExecuteFuctionData& call = fuctionDataList[index_];
  // Holds every possible argument under its type name, so that one lookup picks the right field:
  // "int" gives intParameter, and "" gives a null value, which stands for no argument. Another
  // type name finds nothing, and the call is dropped.
  const Value arguments = Value::Map({{"", {}},
                                      {"int", call.intParameter},
                                      {"float", call.floatParameter},
                                      {"bool", call.boolParameter},
                                      {"string", call.stringParameter}});
  const Value* argument = arguments.Find(call.parameterTypeName);
  if (!argument) return;
  if (!call.component) {
    if (call.functionName == "SetActive") return call.sceneObject->SetActive(argument->AsBool());
    return CallOperation(*call.sceneObject, call.functionName, *argument);
  }
  // The search takes into account whether there is an argument, not just the name.
  const OperationInfo* operation =
      call.component->componentType().FindOperation(call.functionName, !argument->IsNull());
  if (!operation) throw std::runtime_error("there is no operation " + call.functionName);
  operation->call(*call.component, *argument);
}

REGISTER_COMPONENT(AutoDisableObject,
                   FIELDS(type, disableTime, targetAnimator, padding, groundTagName, destroy, effectValue, enableScale,
                          targetTransform, scale, enableAlpha, targetSpriteRenderer, alpha),
                   OPERATIONS(Disable));

void AutoDisableObject::OnCreate() {
  // The closing effects are always worked out from these first values and not from the current
  // ones, so repeated use of a pooled object does not add up.
  if (enableScale) _originalTargetScale = targetTransform->scale;
  if (enableAlpha) _originalTargetColor = targetSpriteRenderer->color;
  _originalScale = object().scale;
  _originalRotation = object().WorldRotation();
}

void AutoDisableObject::OnActivate() {
  _activeTime = 0;
  // Undoes what an earlier, interrupted life may have left of the closing effects.
  ShowClosingEffect(0);
}

void AutoDisableObject::OnDeactivate() {
  // A deactivation that leaves the object itself active does not destroy it.
  if (destroy && !object().IsActive()) object().Destroy();
}

float AutoDisableObject::LifeShare() const {
  switch (type) {
    // After 3 of 4 seconds the share is 0.75. A time of 0 or less ends the object in its first
    // frame.
    case Type::TIME: return disableTime > 0 ? _activeTime / disableTime : 1;
    case Type::ANI:
      // An animation that is empty or loops has no end, so it never ends the object.
      if (targetAnimator->Length() == 0 || targetAnimator->IsLooping()) return 0;
      return targetAnimator->HasEnded() ? 1 : targetAnimator->NormalizedTime();
    case Type::SCREEN: {
      const Vec2 point = Camera::WorldToScreen().Apply(object().WorldPosition());
      // The truth value becomes 0 or 1. With no share in between, the closing effects do not build
      // up for this type, nor for GROUND.
      return !Rect{Screen::Bounds().min - padding, Screen::Bounds().max}.Contains(point);
    }
    case Type::GROUND:
      return std::ranges::any_of(Physics::Overlapping(object().Require<Collider>()),
                                 [this](const Collider* other) { return other->object().tag == groundTagName; });
  }
  return 0;
}

void AutoDisableObject::OnFrame() {
  _activeTime += Time::Delta();
  const float t = LifeShare();
  if (t >= 1) return Disable();
  // With an effectValue of 0.5, a share of 0.75 gives a progress of 0.5. The divisor is above 0,
  // because t is below 1 here and effectValue is below t.
  if (t > effectValue) ShowClosingEffect(Clamp01((t - effectValue) / (1 - effectValue)));
}

void AutoDisableObject::ShowClosingEffect(float progress) const {
  if (enableScale) targetTransform->scale = Lerp(_originalTargetScale, scale, progress);
  if (enableAlpha)
    targetSpriteRenderer->color = Lerp(_originalTargetColor, _originalTargetColor.WithAlpha(alpha), progress);
}

void AutoDisableObject::Disable() {
  // The look is restored before the object goes off, so that its next user gets it as it was
  // created.
  ShowClosingEffect(0);
  object().scale = _originalScale;
  object().SetWorldRotation(_originalRotation);
  destroy ? object().Destroy() : object().SetActive(false);
}

REGISTER_COMPONENT(AutoStartAnimation, FIELDS(stateName, layer, randomStartTime));

void AutoStartAnimation::OnActivate() {
  constexpr int kSteps = 100;
  // A random start is a whole number of hundredths, from 0 to 0.99.
  animator->Play(stateName, randomStartTime ? static_cast<float>(Random::Range(0, kSteps)) / kSteps : 0);
}

}  // namespace Corvane
