/*
 * Holds at most one requested scene change and makes it when `ApplyPendingLoad` finds it due. A
 * request checks that the template exists and then overwrites the pending one, so the last asked
 * for wins and the old scene stays up until the change. Scenes are templates under `scenes/`, and
 * lookups walk the roots of the current `World`.
 */
#include "engine/scene/scenes.h"

#include <optional>

#include "engine/base/diagnostics.h"
#include "engine/base/run_local.h"
#include "engine/base/time.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"

namespace engine::Scenes {
namespace {

struct PendingLoad {
  std::string name;
  int64_t earliestFrame = 0;
  bool held = false;
};

struct State {
  std::string active;
  std::optional<PendingLoad> pending;
  Event<const std::string&> onLoaded;
};
RunLocal<State> state;

std::string TemplateName(std::string_view name) { return "scenes/" + std::string(name); }
Object* TemplateOf(std::string_view name) { return Templates::Find(TemplateName(name)); }

void Request(PendingLoad load) {
  if (!Exists(load.name)) throw std::runtime_error("there is no scene '" + load.name + "'");
  state->pending = std::move(load);
}

Object* FindActive(const std::vector<Object*>& objects, std::string_view name) {
  for (Object* object : objects) {
    // An inactive object is passed over with its whole subtree.
    if (!object->IsActive()) continue;
    if (Object* found = object->name == name ? object : FindActive(object->children(), name)) return found;
  }
  return nullptr;
}

}  // namespace

void Load(std::string_view name) { Request({std::string(name)}); }
// Asked for in frame 10, this is not due before frame 11; `Load` leaves 0, which is due at once.
void LoadInBackground(std::string_view name, bool hold) { Request({std::string(name), Time::FrameCount() + 1, hold}); }

void Release() {
  if (auto& pending = state->pending) pending->held = false;
}

bool IsLoading() { return state->pending.has_value(); }
bool Exists(std::string_view name) { return TemplateOf(name) != nullptr; }
void ReadAhead(std::string_view name) { Templates::ReadAhead(TemplateName(name)); }
bool Prepare(std::string_view name) { return Templates::Prepare(TemplateName(name)); }
const std::string& ActiveName() { return state->active; }
Event<const std::string&>& OnLoaded() { return state->onLoaded; }
const std::vector<Object*>& Roots() { return World::Current().roots(); }
Object* FindObject(std::string_view name) { return FindActive(Roots(), name); }

void ApplyPendingLoad() {
  auto& pending = state->pending;
  if (!pending || pending->held || Time::FrameCount() < pending->earliestFrame) return;
  const std::string name = pending->name;
  // Cleared before any callback runs, so a load requested from one during the change stays pending
  // for a later call.
  pending.reset();
  World& world = World::Current();
  world.RemoveRoots(/*keptToo=*/false);
  state->active = name;
  Object& holder = world.TakeCopy(*TemplateOf(name));
  // The holder's list is copied because `Awaken` takes the children out of it to make them roots.
  world.Awaken(std::vector(holder.children()), nullptr);
  world.Remove(holder);
  CatchAndReport([&] { state->onLoaded(name); });
}

}  // namespace engine::Scenes
