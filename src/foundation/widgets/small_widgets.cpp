/*
 * Small independent screen parts: stars for a grade, gauge ticks, a label background that follows
 * its text, and an alert that hides itself. Most act only when called or at a change of state; the
 * label and the alert also check their state every frame.
 */
#include "foundation/widgets/small_widgets.h"

#include "engine/animation/tween.h"
#include "engine/animation/tweener.h"
#include "engine/scene/register.h"
#include "masterdata/data_manager.h"

namespace Tumbleroo {
namespace {

// Bounds both the accepted grades and the table below. Raising it needs a new row there, or the
// added grade lies flat at height 0.
constexpr int kMostStars = 5;
/// For each number of stars, their heights.
constexpr float kArcs[kMostStars][kMostStars] = {{10}, {10, 10}, {5, 10, 5}, {5, 10, 10, 5}, {0, 5, 10, 5, 0}};

}  // namespace

REGISTER_COMPONENT(uStarControl, FIELDS(star, starSorter, isCircle),
                   OPERATIONS(SetGrade, SetTableID, TestSort1, TestSort2, TestSor3t, TestSort4, TestSort5));

void uStarControl::OnCreate() {
  if (isCircle) starSorter->onReposition.Add(this, [this] { BendIntoArc(); });
}

void uStarControl::SetGrade(int grade) {
  if (grade < 1 || grade > kMostStars) return;
  // Set before the layout runs, because `BendIntoArc` reads it when the layout reports back.
  activeCount = grade;
  for (int i = 0; i < std::ssize(star); ++i) star[i]->SetActive(i < grade);
  starSorter->Reposition();
}

void uStarControl::SetTableID(int tableid) {
  if (const auto character = DataManager::Getmst_character(tableid)) SetGrade(character->grade);
}

// Changes only the heights and leaves the sideways places to the layout: three stars get 5, 10, 5.
// Before the first grade the count is 0 and nothing moves. There must be at least as many stars as
// the grade, or `at` throws.
void uStarControl::BendIntoArc() const {
  for (int i = 0; i < activeCount; ++i) star.at(i)->position.y = kArcs[activeCount - 1][i];
}

REGISTER_COMPONENT(uOutgameAniButton, FIELDS(ani_), OPERATIONS(OnPress, OnRelease));

REGISTER_COMPONENT(uInitPosByTweenFromPos);

// Moving it while it is hidden keeps the old place from showing at the next activation.
void uInitPosByTweenFromPos::OnDeactivate() { object().position = object().Require<TweenPosition>().from; }

REGISTER_COMPONENT(uResourceCountSliderSeperator, FIELDS(sepereratorObjList_, grid_));

void uResourceCountSliderSeperator::Init(int _resourceCount, float _seperatorWidth) {
  // Five parts need four ticks; a count of 0 or 1 hides them all. No ticks are created beyond
  // those in the list.
  for (int i = 0; i < std::ssize(sepereratorObjList_); ++i) sepereratorObjList_[i]->SetActive(i < _resourceCount - 1);
  grid_->cellSize.x = _seperatorWidth;
  grid_->RequestReposition();
}

REGISTER_COMPONENT(LabelSpriteAutoSize, FIELDS(autoSizeSP));

void LabelSpriteAutoSize::OnLateFrame() {
  if (!autoSizeSP || autoSizeSP->sprite.borders() == Borders()) return;
  const Borders& border = autoSizeSP->sprite.borders();
  const Object& back = autoSizeSP->object();
  // The gap between the text and the lower border is counted twice, to match it above: with
  // borders of 10 and the background at y = -14, the height margin is 20 + 2 * 4 = 28.
  const Vec2 margins(border.left + border.right, border.bottom + border.top + 2 * (-back.position.y - border.bottom));
  autoSizeSP->size = glm::round(PrintedSize() * back.scale + margins);
}

REGISTER_COMPONENT(muTitlePolicyAlert, FIELDS(label, shownSeconds));

void muTitlePolicyAlert::ShowAlert(const std::string& text) {
  constexpr float kFadeSeconds = 0.5f;
  object().SetActive(true);
  label->color.a = 0;
  label->text = text;
  // Ends a fade still running from an earlier alert, so that two do not write the same alpha.
  Tween::Kill(label->object());
  Tween::To(label->object(), label->color.a, 1.0f, kFadeSeconds);
  // The fade is part of the shown time: of 0.8 seconds, 0.5 go to fading in.
  disableTime = Time::Now() + shownSeconds;
}

void muTitlePolicyAlert::OnFrame() {
  // Zero means no alert yet, which keeps the object from being switched off early. The time is not
  // cleared afterwards, so the object has to be shown through `ShowAlert`.
  if (disableTime > 0 && Time::Now() > disableTime) object().SetActive(false);
}

REGISTER_COMPONENT(uCommonButton, FIELDS(target));
REGISTER_COMPONENT(uIngameLoading);
REGISTER_COMPONENT(uSpriteAndLabel);

}  // namespace Tumbleroo
