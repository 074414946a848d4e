#pragma once

#include <string>
#include <vector>

#include "engine/render/visual.h"
#include "foundation/prelude.h"

// A render queue, in the names below, is a sorting order.

namespace Corvane {

/// Gives its object's picture a layer and an order.
class SortingLayer2D : public Component {
  COMPONENT(SortingLayer2D, Component)

  SortingLayer layerName;
  int sortingOrder = 0;

 protected:
  void OnCreate() override;
};

}  // namespace Corvane

namespace Tumbleroo {

/// Sets the order of all figures and texts at and below its object or, when there are none, of its particles.
class MaterialDepth : public Component {
  COMPONENT(MaterialDepth, Component)

  void ChangeRenderQueue(int targetqueue);
  /// One line for each.
  std::string GetDepth() const;

 protected:
  void OnCreate() override;

 private:
  std::vector<Ref<Visual>> renderers_;
};

/// Draws particles or a figure just in front of (or behind) a widget.
class uSetRenderQ_Relative : public Component {
  COMPONENT(uSetRenderQ_Relative, Component)

  /// Hides the object until the widget is on screen, and then orders it.
  void Init();
  void Init(Object& _rendererObj);
  void Init(Widget& _widget);
  void UpdateRenderQ();

  Ref<Widget> targetWidget;
  Ref<Object> rendererObject_;
  int relativeRenderQ_ = 1, resultRenderQ_ = 0;
  bool initOnStart_ = true;

 protected:
  void OnBegin() override;

 private:
  Routine WaitForWidget();
  bool IsWidgetDrawn() const { return targetWidget && targetWidget->IsActiveAndEnabled(); }
};

}  // namespace Tumbleroo
