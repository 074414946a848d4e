/*
 * Sets the drawing order of pictures in three ways: once from fields at creation, on demand for a
 * collected group, or relative to a widget. The last one hides its object, waits in a routine
 * until the widget is active, and then copies the widget's order plus an offset. Orders are
 * written once per call, so a later change of the widget's order needs another `UpdateRenderQ`.
 */
#include "foundation/widgets/render_order.h"

#include "engine/animation/particles.h"
#include "engine/animation/skeleton.h"
#include "engine/scene/register.h"
#include "engine/text/label.h"

namespace Corvane {

REGISTER_COMPONENT(SortingLayer2D, FIELDS(layerName, sortingOrder));

// The fields are read only here; changing them later does not reach the picture.
void SortingLayer2D::OnCreate() {
  Visual& visual = object().Require<Visual>();
  visual.sortingLayer = layerName;
  visual.sortingOrder = sortingOrder;
}

}  // namespace Corvane

namespace Tumbleroo {

REGISTER_COMPONENT(MaterialDepth, OPERATIONS(ChangeRenderQueue));

// The group is fixed at creation, so children added later are not in it. Particles count only on
// the object itself, and only if no figure or text was found.
void MaterialDepth::OnCreate() {
  for (Visual* visual : object().GetAllInChildren<Visual>()) {
    if (dynamic_cast<Skeleton*>(visual) || dynamic_cast<Label*>(visual)) renderers_.emplace_back(visual);
  }
  if (auto* particles = object().Get<Particles>(); particles && renderers_.empty()) renderers_.emplace_back(particles);
}

void MaterialDepth::ChangeRenderQueue(int targetqueue) {
  if (renderers_.empty()) Log::Warning("Render Is Not Find");
  // The whole group gets the same number, so differences in order within it are lost. References
  // that have gone null are skipped.
  for (Visual* visual : renderers_) {
    if (visual) visual->sortingOrder = targetqueue;
  }
}

std::string MaterialDepth::GetDepth() const {
  std::vector<std::string> lines;
  for (const Visual* visual : renderers_) {
    if (visual)
      lines.push_back(Format("Target Name : {0} RenderQueue : {1}", visual->object().name, visual->sortingOrder));
  }
  return Join(lines, "\n");
}

REGISTER_COMPONENT(uSetRenderQ_Relative, FIELDS(targetWidget, rendererObject_, relativeRenderQ_, initOnStart_),
                   OPERATIONS(UpdateRenderQ), OVERLOAD(Init));

void uSetRenderQ_Relative::OnBegin() {
  if (initOnStart_) Init();
}

void uSetRenderQ_Relative::Init() { StartRoutine(WaitForWidget()); }

void uSetRenderQ_Relative::Init(Object& _rendererObj) {
  rendererObject_ = &_rendererObj;
  Init();
}

void uSetRenderQ_Relative::Init(Widget& _widget) {
  targetWidget = &_widget;
  Init();
}

// Without a target widget this keeps waiting, with the object hidden, until one is set.
Routine uSetRenderQ_Relative::WaitForWidget() {
  if (rendererObject_) rendererObject_->SetActive(false);
  co_await Until([this] { return IsWidgetDrawn(); });
  UpdateRenderQ();
}

void uSetRenderQ_Relative::UpdateRenderQ() {
  // Tested again because the object may have gone during the wait, and because this can be called
  // directly.
  if (!IsWidgetDrawn() || !rendererObject_) return;
  rendererObject_->SetActive(true);
  resultRenderQ_ = targetWidget->sortingOrder + relativeRenderQ_;
  // Works on a copy of the child list, so adding the object itself does not alter its children.
  // Deeper descendants keep their order.
  std::vector<Object*> objects = rendererObject_->children();
  objects.push_back(rendererObject_);
  for (const Object* each : objects) {
    if (auto* visual = each->Get<Visual>()) visual->sortingOrder = resultRenderQ_;
  }
}

}  // namespace Tumbleroo
