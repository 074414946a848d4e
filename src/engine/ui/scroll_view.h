#pragma once

#include <functional>
#include <limits>
#include <optional>

#include "engine/base/enum.h"
#include "engine/input/pointer.h"
#include "engine/scene/event.h"

namespace engine {

/// Scrolls what lies below its object within the clip of that object's `Panel`: by dragging anywhere in the clip, with
/// momentum and a spring at the ends, or by the wheel. It moves its own object and shifts the clip back by as much, so
/// give it a parent that says where the view is.
class ScrollView : public Component, public DragHandler {
  COMPONENT(ScrollView, Component)
  NESTED_ENUM(Movement, Vertical, Horizontal);

  Movement movement = Movement::Vertical;
  /// Which part of the content `ResetPosition` shows, and where content smaller than the view rests: (0, 1) is top
  /// left.
  Vec2 contentPivot{0, 1};
  /// Free room before and after the content.
  float padding = 0;
  /// Whether the content can be pulled past its ends.
  bool elastic = true;
  /// Whether the pointer moves it at all.
  bool draggable = true;
  /// In the object's space; replaces the measured box of the active things below it.
  std::optional<Rect> contentOverride;

  Event<> onMoved, onDragStarted, onDragFinished, onStopped;

  Panel& panel() const { return object().Require<Panel>(); }
  bool IsVertical() const { return movement == Movement::Vertical; }
  bool IsDragging() const { return dragging_; }
  bool IsMoving() const { return dragging_ || velocity_ != 0 || goal_; }
  Rect ContentBounds() const;

  /// Moves the content at once, whatever its ends.
  void MoveRelative(Vec2 amount);
  void ResetPosition();
  /// Brings content that is past its ends back: at once, or by the spring from the next frame on.
  void RestrictWithinBounds(bool instant);
  /// Glides until the object's position is `position`. `onArrived` is dropped when the glide is interrupted.
  void SpringTo(Vec2 position, float strength = 8, std::function<void()> onArrived = {});
  /// Ends momentum and gliding.
  void StopMoving();

  void OnTouch() override;
  bool OnDragStart(Vec2 direction) override;
  void OnDrag(Vec2 delta) override;
  void OnDragEnd() override;
  void OnWheel(float notches) override;

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnDeactivate() override;

 private:
  struct Goal {
    Vec2 position;
    float strength;
    std::function<void()> onArrived;
  };

  int Axis() const { return IsVertical() ? 1 : 0; }
  void Scroll(float amount);
  /// The scrolling that would put the content's `contentPivot` on the view's.
  float DistanceToPivot(const Rect& content) const;
  /// The scrolling that would bring the content back within its ends.
  float Overshoot() const;
  void Glide(float seconds);
  void Coast(float seconds);

  std::optional<Goal> goal_;
  float velocity_ = 0;
  bool dragging_ = false;
  bool settling_ = false;
};

/// Makes drags that start on its object scroll a view. Only needed on objects outside that view.
class DragScrollView : public Component, public DragHandler {
  COMPONENT(DragScrollView, Component)

  /// By default the view around it.
  Ref<ScrollView> scrollView;

  void OnTouch() override;
  bool OnDragStart(Vec2 direction) override;
  void OnDrag(Vec2 delta) override;
  void OnDragEnd() override;
  void OnWheel(float notches) override;

 private:
  ScrollView* View() const;
};

/// The row recycler: keeps its children `itemSize` apart inside a `ScrollView`, and moves a row that has left the view
/// to the other end to be filled again. A row's index is its y (or x) over `itemSize`, so it falls down a vertical
/// list.
class WrapContent : public Component {
  COMPONENT(WrapContent, Component)

  float itemSize = 100;
  /// No row is moved to an index outside these.
  int minIndex = std::numeric_limits<int>::min();
  int maxIndex = std::numeric_limits<int>::max();
  /// Given a row, its place among the rows and its index.
  Event<Object&, int, int> onInitializeItem;

  /// Takes the children as rows, in the order of their names, and lines them up from index 0.
  virtual void SortAlphabetically();
  /// Moves the rows that are out of sight to where they are needed.
  void Wrap();

 protected:
  void OnBegin() override;
  virtual void ResetChildPositions();
  virtual void UpdateItem(Object& row, int childIndex);

  /// Looks for the view around it; false when there is none.
  bool FindScrollView();
  /// From now on `Wrap` runs whenever the view moves.
  void FollowScrollView();
  bool IsHorizontal() const { return scrollView_ && !scrollView_->IsVertical(); }

  std::vector<Ref<Object>> rows_;
  Ref<ScrollView> scrollView_;
};

}  // namespace engine
