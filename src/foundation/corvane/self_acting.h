#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/render/visual.h"
#include "foundation/prelude.h"

/// Components that act on their own object.
namespace Corvane {

class KeepAcrossScenesObject : public Component {
  COMPONENT(KeepAcrossScenesObject, Component)

 protected:
  void OnCreate() override { object().KeepAcrossScenes(); }
};

/// Marks what is only there to help lay a scene out.
class EditorOnlyObject : public Component {
  COMPONENT(EditorOnlyObject, Component)

 protected:
  void OnCreate() override { object().Destroy(); }
};

/// A list of calls for buttons and animation events to run, all or by index.
class ExecuteFunction : public Component {
  COMPONENT(ExecuteFunction, Component)

  struct ExecuteFuctionData {
    /// The target when there is no `component`.
    Ref<Object> sceneObject;
    Ref<Component> component;
    std::string functionName;
    /// "" for no argument, or "int", "float", "bool" or "string".
    std::string parameterTypeName;
    int intParameter = 0;
    float floatParameter = 0;
    bool boolParameter = false;
    std::string stringParameter;
    RECORD(ExecuteFuctionData, sceneObject, component, functionName, parameterTypeName, intParameter, floatParameter,
           boolParameter, stringParameter);
  };

  void ExcuteAll();
  void Execute(int index_);

  std::vector<ExecuteFuctionData> fuctionDataList;
  /// Otherwise calls are ignored until the end of its first frame.
  bool startActive = false;
  bool active = false;

 protected:
  void OnBegin() override;

 private:
  Routine ActivateAtEndOfFrame();
};

/// Ends its object, which is how a pooled effect frees itself, with an optional shrink or fade towards the end.
class AutoDisableObject : public Component {
  COMPONENT(AutoDisableObject, Component)
  NESTED_ENUM(Type, TIME, ANI, SCREEN, GROUND);

  void Disable();

  Type type = Type::TIME;
  float disableTime = 1;
  Ref<Animator> targetAnimator;
  /// How far past the screen's left and bottom edges it may go.
  float padding = 100;
  std::string groundTagName = "Ground";
  /// Removes the object instead of switching it off.
  bool destroy = false;

  /// The share of its life after which the closing effects start.
  float effectValue = 0.5f;
  bool enableScale = false;
  Ref<Object> targetTransform;
  Vec2 scale{1, 1};
  bool enableAlpha = false;
  Ref<Visual> targetSpriteRenderer;
  float alpha = 1;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  /// From 0; 1 or more is the end.
  float LifeShare() const;
  void ShowClosingEffect(float progress) const;

  Vec2 _originalTargetScale, _originalScale{1, 1};
  Color _originalTargetColor;
  float _originalRotation = 0, _activeTime = 0;
};

/// Plays a state of its object's animator at every activation.
class AutoStartAnimation : public Component {
  COMPONENT(AutoStartAnimation, Component)

  std::string stateName;
  /// Animators have the one layer.
  int layer = 0;
  bool randomStartTime = false;

 protected:
  void OnCreate() override { animator = object().Get<Animator>(); }
  void OnActivate() override;

 private:
  Ref<Animator> animator;
};

}  // namespace Corvane
