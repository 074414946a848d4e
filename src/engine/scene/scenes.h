#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace engine {

/// Scenes are the files of content/scenes. Loading one removes every object that is not kept across scenes.
namespace Scenes {

/// Changes the scene at the end of this frame. Throws when there is no such scene.
void Load(std::string_view name);
/// Reads the scene during this frame and changes to it at the end of the next, or, with `hold`, of the first frame
/// after `Release`.
void LoadInBackground(std::string_view name, bool hold = false);
void Release();
bool IsLoading();
bool Exists(std::string_view name);
/// Starts reading the scene's template on a thread.
void ReadAhead(std::string_view name);
/// Readies the scene's template and a copy of it a step a call, as `Templates::Prepare` does, so that its load need
/// not: a loading screen takes that cost over a few frames rather than the frame in which the scene changes. True once
/// it is ready.
bool Prepare(std::string_view name);

const std::string& ActiveName();
/// Fired with the name once the new scene's objects have been created and activated.
Event<const std::string&>& OnLoaded();

const std::vector<Object*>& Roots();
/// The first active object of that name, or null.
Object* FindObject(std::string_view name);

/// The components of class `T` on active objects, in tree order. Slow: keep the result.
template <class T>
std::vector<T*> FindAll() {
  std::vector<T*> found;
  for (const Object* root : Roots()) {
    for (Component* component : root->ComponentsOfTree()) {
      if (T* match = dynamic_cast<T*>(component); match && component->object().IsActive()) found.push_back(match);
    }
  }
  return found;
}

template <class T>
T* Find() {
  const std::vector<T*> found = FindAll<T>();
  return found.empty() ? nullptr : found.front();
}

/// For the `Runtime`: makes the change that is due.
void ApplyPendingLoad();

}  // namespace Scenes
}  // namespace engine
