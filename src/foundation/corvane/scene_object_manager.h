#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/templates.h"
#include "foundation/prelude.h"

namespace Corvane {

/// Named templates, and the pools of their clones. A pooled clone is free exactly while it is switched off.
class SceneObjectGroup : public Component {
  COMPONENT(SceneObjectGroup, Component)

  struct ObjectData {
    /// The last part of its path is its name in the group.
    TemplateRef sceneObject;
    bool pooling = true;
    RECORD(ObjectData, sceneObject, pooling);
  };

  std::string groupName;
  std::vector<ObjectData> objectDataList;
  /// Every template in this folder belongs to the group as well, and is pooled unless the list says otherwise.
  std::string folder;

  bool Holds(std::string_view object_name);
  /// The first free clone, or a new one. A pooled one comes switched off: activate it before asking for another.
  Object* CreateObject(std::string_view object_name);

 protected:
  void OnCreate() override;
  void OnRemoved() override;

 private:
  StringMap<ObjectData> objectDataDic;
  StringMap<std::vector<Ref<Object>>> _poolingSceneObjectListDic;
};

/// The puzzle scene's factory and pool for all that is shown for a while: blocks, obstacles, effects, floating texts.
class SceneObjectManager : public Component {
  COMPONENT(SceneObjectManager, Component)

  /// Null when the scene has none.
  static SceneObjectManager* I();

  /// Null when there is no such group or template.
  Object* CreateSceneObject(std::string_view group_name, std::string_view object_name);

  /// The usual use of the result: puts it under `parent` at a place in the world and activates it. Throws when there is
  /// no such template.
  static Object& Spawn(std::string_view group, std::string_view name, Object* parent, Vec2 worldPosition);
  template <class T>
  static T& Spawn(std::string_view group, std::string_view name, Object* parent, Vec2 worldPosition) {
    return Spawn(group, name, parent, worldPosition).Require<T>();
  }

  std::vector<Ref<SceneObjectGroup>> objectGroupList;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnRemoved() override;

 private:
  static inline Ref<SceneObjectManager> _instance;

  StringMap<Ref<SceneObjectGroup>> objectGroupDic;
};

}  // namespace Corvane
