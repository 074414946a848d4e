/*
 * Turns the active scene tree into one list from back to front. CollectPlaced starts each active
 * root with the camera's transform and the screen's bounds. TreeWalker then goes down, multiplying
 * transforms and letting panels change the fade, clip and sort state for what lies below them.
 * Every enabled item is recorded with a key, and sorting by that key at the end gives the order.
 * Layer numbers are positions in the list of names read from sorting_layers.txt.
 */
#include "engine/scene/layering.h"

#include <fstream>

#include "engine/base/diagnostics.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/scene/register.h"
#include "engine/scene/screen.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// One name per line, and the line's position from zero is the layer's index, so a blank line also
// takes up an index. A file that cannot be opened gives an empty list.
RunLocal<std::vector<std::string>> layerNames{[] {
  std::vector<std::string> names;
  std::ifstream file(Paths::Current().data / "sorting_layers.txt");
  for (std::string name; std::getline(file, name);) names.push_back(name);
  return names;
}};

}  // namespace

REGISTER_COMPONENT(Layered, FIELDS(sortingLayer, sortingOrder));
REGISTER_COMPONENT(Panel, FIELDS(alpha, sortingLayer, sortingOrder, clipSize, clipCenter, clipOffset, backdrop));

// A name that is not in the list leaves the index at 0, the rearmost layer. It is also reported,
// unless it is empty.
SortingLayer::SortingLayer(std::string_view name) {
  const auto found = std::ranges::find(*layerNames, name);
  if (found != layerNames->end()) {
    index_ = static_cast<int>(found - layerNames->begin());
  } else if (!name.empty()) {
    ReportMissing("layer", name);
  }
}

// Throws std::out_of_range when the index has no name, as even the default 0 has none while the
// list is empty.
const std::string& SortingLayer::name() const { return layerNames->at(index_); }

void SortingLayer::Read(const Value& value, const ReadContext& context) { *this = context.AssetName("layer", value); }

/// Walks the active objects from the top, carrying what panels hand down.
class TreeWalker {
 public:
  struct Inherited {
    Affine transform;
    Rect clip;
    float alpha = 1;
    bool grouped = false, backdrop = false;
    int layer = 0, groupOrder = 0;
  };

  // The state is taken by value, so what a panel changes reaches its own items and descendants but
  // not its siblings.
  static void Walk(const Object& object, Inherited state, std::vector<Placed>& placed) {
    state.transform = state.transform * object.LocalTransform();
    // Comes after the transform, because the panel's clip box is in its own object's space.
    if (object.panel_ && object.panel_->IsEnabled()) Enter(*object.panel_, state);
    for (Layered* item : object.layered_) {
      if (!item->IsEnabled()) continue;
      const int sequence = static_cast<int>(placed.size());
      // In a group with layer 2 and order 5, an item of order 3 gets {2, 5, 3, sequence}. Outside
      // a group, layer 2 and order 5 give {2, 5, 0, sequence}. The sequence differs for each item,
      // so equal orders fall back to tree order even though the sort is not stable.
      const SortKey key = state.grouped ? SortKey{state.layer, state.groupOrder, item->sortingOrder, sequence}
                                        : SortKey{item->sortingLayer.index(), item->sortingOrder, 0, sequence};
      placed.push_back({item, key, state.transform, state.clip, state.alpha, state.backdrop});
    }
    for (const Object* child : object.children_) {
      if (child->active_) Walk(*child, state, placed);
    }
  }

 private:
  static void Enter(const Panel& panel, Inherited& state) {
    state.alpha *= panel.alpha;
    // Nested clips can only shrink, since each is intersected with the one around it.
    if (panel.Clips()) state.clip = state.clip.Intersection(state.transform.Apply(panel.LocalClip()));
    if (panel.sortingLayer) state.layer = panel.sortingLayer->index();
    if (panel.sortingOrder) state.groupOrder = *panel.sortingOrder;
    // Once set it stays set further down, so a plain panel inside a group does not end the group.
    state.grouped = state.grouped || panel.sortingLayer || panel.sortingOrder;
    state.backdrop = state.backdrop || panel.backdrop;
  }
};

void CollectPlaced(std::vector<Placed>& placed) {
  placed.clear();
  const TreeWalker::Inherited top{Camera::WorldToScreen(), Screen::Bounds()};
  for (const Object* root : World::Current().roots()) {
    if (root->IsActive()) TreeWalker::Walk(*root, top, placed);
  }
  std::ranges::sort(placed, {}, &Placed::key);
}

void SetSortingLayerRecursively(Object& object, SortingLayer layer) {
  for (const auto& component : object.components()) {
    if (auto* item = dynamic_cast<Layered*>(component.get())) item->sortingLayer = layer;
    // A panel without a layer of its own is left alone, since giving it one would turn it into a
    // sorting group.
    if (auto* panel = dynamic_cast<Panel*>(component.get()); panel && panel->sortingLayer) panel->sortingLayer = layer;
  }
  for (Object* child : object.children()) SetSortingLayerRecursively(*child, layer);
}

}  // namespace engine
