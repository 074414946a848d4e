/*
 * Hands out scene objects by group and template name, reusing switched-off clones where a template
 * is pooled. Spawn asks the current manager, which finds the group, which finds the template and
 * then a free clone or makes a new one. Nothing is handed back explicitly: switching a clone off
 * is what returns it to its pool. The dictionaries are filled in OnCreate, and a group adds
 * templates from its folder when they are first asked for.
 */
#include "foundation/corvane/scene_object_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/scenes.h"

namespace Corvane {

REGISTER_COMPONENT(SceneObjectGroup, FIELDS(groupName, objectDataList, folder));

void SceneObjectGroup::OnCreate() {
  // A template at "a/b/block" is filed as "block". When two entries end in the same name, the
  // later one replaces the earlier.
  for (const ObjectData& data : objectDataList) objectDataDic[Split(data.sceneObject.name, '/').back()] = data;
}

void SceneObjectGroup::OnRemoved() {
  objectDataList.clear();
  objectDataDic.clear();
}

// Not a mere query: a template found in the folder is added to the dictionary, with pooling on by
// default. CreateObject relies on this for its own lookup.
bool SceneObjectGroup::Holds(std::string_view object_name) {
  if (objectDataDic.contains(object_name)) return true;
  const TemplateRef inFolder{folder + "/" + std::string(object_name)};
  if (folder.empty() || !inFolder.get()) return false;
  objectDataDic.emplace(object_name, ObjectData{inFolder});
  return true;
}

Object* SceneObjectGroup::CreateObject(std::string_view object_name) {
  if (!Holds(object_name)) return nullptr;
  const auto& [name, data] = *objectDataDic.find(object_name);
  // An unpooled object is a new instance each time and is not kept in a pool.
  if (!data.pooling) return &data.sceneObject.Instantiate();

  std::vector<Ref<Object>>& pool = _poolingSceneObjectListDic[name];
  for (Object* clone : pool) {
    // Entries of clones that no longer exist stay in the pool and are passed over.
    if (clone && !clone->IsActiveSelf() && !clone->IsDoomed()) return clone;
  }
  // Born switched off, so that it does not play its sounds and sparks before it has been put in its place.
  Object& original = *data.sceneObject.get();
  const bool wasActive = original.IsActiveSelf();
  original.SetActive(false);
  Object& clone = original.Clone();
  // The template gets its own state back at once, as it is switched off just for the cloning.
  original.SetActive(wasActive);
  return pool.emplace_back(&clone);
}

REGISTER_COMPONENT(SceneObjectManager, FIELDS(objectGroupList));

SceneObjectManager* SceneObjectManager::I() {
  if (!_instance) _instance = Scenes::Find<SceneObjectManager>();
  return _instance;
}

void SceneObjectManager::OnCreate() {
  for (const auto& group : objectGroupList) objectGroupDic[group->groupName] = group;
}

// Kept from its activation on, so that the first to ask need not search the whole scene.
void SceneObjectManager::OnActivate() {
  if (!_instance) _instance = this;
}

void SceneObjectManager::OnDeactivate() {
  if (_instance.get() == this) _instance = nullptr;
}

void SceneObjectManager::OnRemoved() {
  objectGroupList.clear();
  objectGroupDic.clear();
  _instance = nullptr;
}

Object* SceneObjectManager::CreateSceneObject(std::string_view group_name, std::string_view object_name) {
  const auto group = objectGroupDic.find(group_name);
  return group != objectGroupDic.end() ? group->second->CreateObject(object_name) : nullptr;
}

Object& SceneObjectManager::Spawn(std::string_view group, std::string_view name, Object* parent, Vec2 worldPosition) {
  Object* spawned = I() ? I()->CreateSceneObject(group, name) : nullptr;
  if (!spawned) throw std::runtime_error(Format("the pool has no {0} in the group {1}", name, group));
  // The parent comes first because the position is given in world terms and has to hold under that
  // parent. Activation comes last, so that components starting with it find the object in its
  // place.
  spawned->SetParent(parent);
  spawned->SetWorldPosition(worldPosition);
  spawned->SetActive(true);
  return *spawned;
}

}  // namespace Corvane
