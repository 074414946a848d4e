#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/layout.h"
#include "foundation/prelude.h"

namespace Tumbleroo {

/// A character's grade as one to five stars, in a row or an arc.
class uStarControl : public Component {
  COMPONENT(uStarControl, Component)

  /// Any other grade is ignored.
  void SetGrade(int grade);
  /// Shows the grade of that character.
  void SetTableID(int tableid);
  void TestSort1() { SetGrade(1); }
  void TestSort2() { SetGrade(2); }
  void TestSor3t() { SetGrade(3); }
  void TestSort4() { SetGrade(4); }
  void TestSort5() { SetGrade(5); }

  std::vector<Ref<Object>> star;
  Ref<Layout> starSorter;
  bool isCircle = false;
  int activeCount = 0;

 protected:
  void OnCreate() override;

 private:
  void BendIntoArc() const;
};

/// A button whose look is an animation.
class uOutgameAniButton : public Component {
  COMPONENT(uOutgameAniButton, Component)

  void OnPress() { ani_->SetTrigger("PressRelease"); }
  void OnRelease() { OnPress(); }

  Ref<Animator> ani_;
};

/// Parks its object where its `TweenPosition` starts, so that every showing begins there.
class uInitPosByTweenFromPos : public Component {
  COMPONENT(uInitPosByTweenFromPos, Component)

 protected:
  void OnCreate() override { OnDeactivate(); }
  void OnDeactivate() override;
};

/// The ticks that divide a gauge into equal parts.
class uResourceCountSliderSeperator : public Component {
  COMPONENT(uResourceCountSliderSeperator, Component)

  void Init(int _resourceCount, float _seperatorWidth);

  std::vector<Ref<Object>> sepereratorObjList_;
  Ref<Grid> grid_;
};

/// A label whose sliced background follows the size of its text.
class LabelSpriteAutoSize : public Label {
  COMPONENT(LabelSpriteAutoSize, Label)

  Ref<Sprite> autoSizeSP;

 protected:
  void OnLateFrame() override;
};

/// A line that fades in and goes away by itself.
class muTitlePolicyAlert : public Component {
  COMPONENT(muTitlePolicyAlert, Component)

  void ShowAlert(const std::string& text);

  Ref<Label> label;
  float shownSeconds = 0.8f;

 protected:
  void OnFrame() override;

 private:
  double disableTime = 0;
};

// Marks without behaviour.

class uCommonButton : public Component {
  COMPONENT(uCommonButton, Component)
  Ref<Object> target;
};

class uIngameLoading : public Component {
  COMPONENT(uIngameLoading, Component)
};

class uSpriteAndLabel : public Component {
  COMPONENT(uSpriteAndLabel, Component)
};

}  // namespace Tumbleroo
