/*
 * Scrolls content by moving the view's own object while its clip shifts the other way, and
 * recycles rows as that happens. Pointer calls set the velocity and the dragging and settling
 * flags; the late frame then either glides to a goal or coasts with friction and a spring, and
 * does neither during a drag. Each of these movements ends in `MoveRelative`, whose `onMoved`
 * event makes the recycler bring its rows back around the view.
 */
#include "engine/ui/scroll_view.h"

#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

// Rates are per second, speeds in units per second.
constexpr float kFriction = 3.5f;
constexpr float kFrictionPastEnd = 30;
constexpr float kSpringBack = 13;
constexpr float kSlowestCoast = 15;
constexpr float kFastestCoast = 6000;
constexpr float kSpeedPerWheelNotch = 500;
constexpr float kDragPastEnd = 0.4f;
constexpr float kCloseEnough = 0.5f;

/// The share of the way that something approaching at `rate` covers in that time.
float Approach(float rate, float seconds) { return 1 - std::exp(-rate * seconds); }

}  // namespace

REGISTER_COMPONENT(ScrollView, FIELDS(movement, contentPivot, padding, elastic, draggable), OPERATIONS(ResetPosition));

void ScrollView::OnCreate() { object().GetOrAdd<Collider>(); }

void ScrollView::OnDeactivate() {
  dragging_ = false;
  velocity_ = 0;
}

Rect ScrollView::ContentBounds() const {
  const Rect content = contentOverride ? *contentOverride : MeasureChildren(object()).value_or(Rect());
  return {content.min - padding, content.max + padding};
}

void ScrollView::MoveRelative(Vec2 amount) {
  object().position += amount;
  panel().clipOffset -= amount;
  onMoved();
}

void ScrollView::Scroll(float amount) {
  if (amount != 0) MoveRelative(IsVertical() ? Vec2(0, amount) : Vec2(amount, 0));
}

float ScrollView::DistanceToPivot(const Rect& content) const {
  const Rect view = panel().LocalClip();
  // For a view from -200 to 200, content from -500 to 100 and a pivot of 1 this is 200 - 100 =
  // 100: the content moves up until the tops meet.
  return (view.min + view.size() * contentPivot - content.min - content.size() * contentPivot)[Axis()];
}

float ScrollView::Overshoot() const {
  const Rect view = panel().LocalClip(), content = ContentBounds();
  const int axis = Axis();
  // An empty view stays where it is, so that what arrives later is not found scrolled away.
  if (content.size()[axis] <= 2 * padding) return 0;
  // Content that fits has one resting place, so any distance from it counts as overshoot.
  if (content.size()[axis] <= view.size()[axis]) return DistanceToPivot(content);
  // The content is longer than the view here, so at most one term differs from 0. A view from 0 to
  // 100 over content from 20 to 300 gives -20 + 0.
  return std::min(view.min[axis] - content.min[axis], 0.0f) + std::max(view.max[axis] - content.max[axis], 0.0f);
}

void ScrollView::ResetPosition() {
  // Otherwise a glide or leftover momentum would carry the content away again on the next frame.
  StopMoving();
  Scroll(DistanceToPivot(ContentBounds()));
}

void ScrollView::RestrictWithinBounds(bool instant) {
  if (instant) return Scroll(Overshoot());
  settling_ = true;
}

void ScrollView::SpringTo(Vec2 position, float strength, std::function<void()> onArrived) {
  StopMoving();
  goal_ = {position, strength, std::move(onArrived)};
}

void ScrollView::StopMoving() {
  velocity_ = 0;
  settling_ = false;
  goal_.reset();
}

void ScrollView::OnTouch() {
  // Stops a throw under the finger but leaves `settling_` alone, so content past its end still
  // springs back.
  if (draggable) velocity_ = 0;
}

bool ScrollView::OnDragStart(Vec2 direction) {
  // Across its own direction it leaves the drag to a view around it, if there is one.
  const bool across = std::abs(direction[Axis()]) < std::abs(direction[1 - Axis()]);
  if (!draggable || (across && object().parent() && object().parent()->GetInParents<ScrollView>())) return false;
  StopMoving();
  dragging_ = true;
  onDragStarted();
  return true;
}

void ScrollView::OnDrag(Vec2 delta) {
  if (!dragging_) return;
  float amount = object().WorldTransform().Inverse().ApplyToVector(delta)[Axis()];
  // The overshoot is the way back, so an opposite sign means pulling further out: a drag of 10
  // then moves the content by 4.
  if (amount * Overshoot() < 0) amount *= kDragPastEnd;
  Scroll(amount);
  if (!elastic) RestrictWithinBounds(true);
  // Averaged over the last few frames, so that a pointer which rests before it lifts throws nothing.
  const float speed = amount / std::max(Time::RealDelta(), 1e-3f);
  velocity_ = std::clamp(Lerp(velocity_, speed, 0.5f), -kFastestCoast, kFastestCoast);
}

void ScrollView::OnDragEnd() {
  // An end without an accepted start is ignored. The velocity from the last drag call stays and
  // becomes the throw.
  if (!std::exchange(dragging_, false)) return;
  settling_ = true;
  onDragFinished();
}

void ScrollView::OnWheel(float notches) {
  if (!draggable || dragging_) return;
  goal_.reset();
  const bool mirrored = object().WorldTransform().ApplyToVector({1, 1})[Axis()] < 0;
  // On an unmirrored vertical view one positive notch adds -500, which moves the content down and
  // shows what is above it.
  velocity_ += (IsVertical() != mirrored ? -notches : notches) * kSpeedPerWheelNotch;
  velocity_ = std::clamp(velocity_, -kFastestCoast, kFastestCoast);
  // Without this flag the late frame would not coast, and the new velocity would move nothing.
  settling_ = true;
}

void ScrollView::OnLateFrame() {
  if (dragging_) return;
  // The goal goes first: settling that is asked for during a glide waits until the glide has
  // ended.
  if (goal_) {
    Glide(Time::RealDelta());
  } else if (settling_) {
    Coast(Time::RealDelta());
  }
}

void ScrollView::Glide(float seconds) {
  if (!goal_) return;
  const Vec2 left = goal_->position - object().position;
  // At a strength of 8 and 60 frames a second, each frame covers about 12% of what is left. The
  // share depends on the time passed, so the glide takes as long at other frame rates.
  if (Length(left) > kCloseEnough) return MoveRelative(left * Approach(goal_->strength, seconds));
  // The goal is taken out before any callback runs, so that `onArrived` can start another glide
  // without having it erased here.
  const Goal reached = std::move(*goal_);
  goal_.reset();
  MoveRelative(left);
  if (reached.onArrived) reached.onArrived();
  onStopped();
}

void ScrollView::Coast(float seconds) {
  Scroll(velocity_ * seconds);
  const float overshoot = Overshoot();
  // In a sixtieth of a second this takes about 6% of the speed within the ends and about 39% past
  // them.
  velocity_ *= 1 - Approach(overshoot != 0 ? kFrictionPastEnd : kFriction, seconds);
  // Decay by shares never reaches 0, so a slow coast is cut off to let the settling end.
  if (std::abs(velocity_) < kSlowestCoast) velocity_ = 0;
  if (elastic && std::abs(overshoot) > kCloseEnough) return Scroll(overshoot * Approach(kSpringBack, seconds));
  // Closes the last half unit of the spring, or the whole overshoot at once when the view is not
  // elastic.
  Scroll(overshoot);
  if (velocity_ != 0) return;
  settling_ = false;
  onStopped();
}

REGISTER_COMPONENT(DragScrollView, FIELDS(scrollView));

ScrollView* DragScrollView::View() const { return scrollView ? scrollView.get() : object().GetInParents<ScrollView>(); }

void DragScrollView::OnTouch() {
  if (View()) View()->OnTouch();
}

bool DragScrollView::OnDragStart(Vec2 direction) { return View() && View()->OnDragStart(direction); }

void DragScrollView::OnDrag(Vec2 delta) {
  if (View()) View()->OnDrag(delta);
}

void DragScrollView::OnDragEnd() {
  if (View()) View()->OnDragEnd();
}

void DragScrollView::OnWheel(float notches) {
  if (View()) View()->OnWheel(notches);
}

REGISTER_COMPONENT(WrapContent, FIELDS(itemSize, minIndex, maxIndex));

void WrapContent::OnBegin() {
  // Comes first because it finds the view and fills `rows_`; `Wrap` does nothing without both.
  SortAlphabetically();
  Wrap();
  FollowScrollView();
}

bool WrapContent::FindScrollView() {
  scrollView_ = object().GetInParents<ScrollView>();
  return scrollView_ != nullptr;
}

void WrapContent::FollowScrollView() {
  if (!FindScrollView()) return;
  // Removing first keeps a repeated call from making `Wrap` run twice for each move.
  scrollView_->onMoved.Remove(this);
  scrollView_->onMoved.Add(this, [this] { Wrap(); });
}

void WrapContent::SortAlphabetically() {
  if (!FindScrollView()) return;
  rows_.assign(object().children().begin(), object().children().end());
  // Names compare as text, so "10" comes before "2"; rows of equal name keep their order as
  // children.
  std::ranges::stable_sort(rows_, {}, [](const Ref<Object>& row) { return row->name; });
  ResetChildPositions();
}

void WrapContent::ResetChildPositions() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i]->position = (IsHorizontal() ? Vec2(itemSize, 0) : Vec2(0, -itemSize)) * static_cast<float>(i);
    UpdateItem(*rows_[i], static_cast<int>(i));
  }
}

void WrapContent::UpdateItem(Object& row, int childIndex) {
  // The sign stays: in a vertical list with rows of 100, the row at y = -300 has index -3.
  onInitializeItem(row, childIndex, static_cast<int>(std::lrint(row.position[IsHorizontal() ? 0 : 1] / itemSize)));
}

void WrapContent::Wrap() {
  if (!scrollView_ || rows_.empty()) return;
  const int axis = IsHorizontal() ? 0 : 1;
  // The centre goes through world space, since the rows' parent need not share the view's
  // transform.
  const Vec2 viewCenter = scrollView_->object().WorldTransform().Apply(scrollView_->panel().LocalClip().center());
  const float center = object().WorldTransform().Inverse().Apply(viewCenter)[axis];
  const float span = itemSize * static_cast<float>(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    Object& row = *rows_[i];
    // Doubles, because subtracting an index from the default limits could overflow an int.
    const double index = std::rint(row.position[axis] / itemSize), count = static_cast<double>(rows_.size());
    // How many laps of the whole set keep the row within the limits: with 10 rows, index -2 and
    // limits of -99 and 0 it may move by -9 to 0 laps.
    const double fewest = std::ceil((minIndex - index) / count), most = std::floor((maxIndex - index) / count);
    if (fewest > most) continue;  // The list is too short to need this row.
    // Picks the lap nearest the centre, however far the view jumped: with 10 rows of 100 and the
    // centre at -1500, a row at -200 is -1.3 laps off, moves by -1 and lands at -1200.
    const double laps = std::clamp<double>(std::rint((center - row.position[axis]) / span), fewest, most);
    if (laps == 0) continue;
    row.position[axis] += static_cast<float>(laps) * span;
    UpdateItem(row, static_cast<int>(i));
  }
}

}  // namespace engine
