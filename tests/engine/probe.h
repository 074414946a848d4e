#pragma once

#include "engine/base/strings.h"
#include "engine/io/yaml.h"
#include "engine/scene/action_list.h"
#include "engine/scene/templates.h"
#include "support/engine_test.h"

namespace engine {

/// Writes each of its callbacks into a journal, and runs what a test hangs on them.
class Probe : public Component {
  COMPONENT(Probe, Component)

  static Probe& On(std::string name, Object* parent = nullptr) {
    return Object::Create(std::move(name), parent).Add<Probe>();
  }
  /// The entries since it was last asked, such as "a.Activate b.Activate".
  static std::string TakeJournal();

  void Note(const std::string& what);

  StringMap<std::function<void()>> hooks;
  bool notesFrames = false;
  Ref<Object> target;
  std::vector<Ref<Probe>> peers;
  ActionList actions;
  float number = 0;

 protected:
  void OnCreate() override { Note("Create"); }
  void OnActivate() override { Note("Activate"); }
  void OnBegin() override { Note("Begin"); }
  void OnFrame() override { Note("Frame"); }
  void OnLateFrame() override { Note("Late"); }
  void OnDeactivate() override { Note("Deactivate"); }
  void OnRemoved() override { Note("Removed"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
};

class SceneTest : public test_support::EngineTest {
 protected:
  /// A live clone of a template written in YAML, with the journal emptied.
  Object& Make(const std::string& yaml);
};

}  // namespace engine
