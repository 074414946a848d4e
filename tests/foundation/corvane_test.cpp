#include "foundation/corvane/containers.h"
#include "foundation/corvane/scene_object_manager.h"
#include "foundation/corvane/self_acting.h"
#include "foundation/widgets/sprite_switch.h"
#include "support/engine_test.h"
#include "support/inline_template.h"

namespace Corvane {
namespace {

using test_support::MakeFromYaml;
using testing::ElementsAre;

class ObjectPool : public test_support::EngineTest {
 protected:
  static constexpr const char* kPooled = "Parade";
  static constexpr const char* kUnpooled = "sound_groups";

  ObjectPool() {
    MakeFromYaml(R"({SceneObjectManager: {objectGroupList: ["@"]},
      SceneObjectGroup: {groupName: UI, folder: Common/Loading,
        objectDataList: [{sceneObject: game/sound_groups, pooling: false}]}})");
  }
  static Object* Ask(std::string_view name) { return SceneObjectManager::I()->CreateSceneObject("UI", name); }
  static Object* Use() { return &SceneObjectManager::Spawn("UI", kPooled, nullptr, {}); }
};

TEST_F(ObjectPool, ServesTheEarliestFreeClone) {
  Object* unused = Ask(kPooled);
  EXPECT_FALSE(unused->IsActiveSelf());
  EXPECT_EQ(Ask(kPooled), unused);

  Object *first = Use(), *second = Use(), *third = Use();
  EXPECT_EQ(first, unused);
  third->SetActive(false);
  second->SetActive(false);
  EXPECT_EQ(Use(), second);
  EXPECT_EQ(Use(), third);
  EXPECT_THAT(Use(), testing::Not(testing::AnyOf(first, second, third)));
}

TEST_F(ObjectPool, ClonesUnpooledTemplatesAfreshAndKnowsNoOtherNames) {
  Object* first = Ask(kUnpooled);
  first->SetActive(false);
  EXPECT_NE(Ask(kUnpooled), first);
  EXPECT_EQ(Ask("nothing"), nullptr);
  EXPECT_EQ(SceneObjectManager::I()->CreateSceneObject("Effect", kPooled), nullptr);
}

TEST(ListEx, KeepsTheFirstValueOfAKeyAndTheOrderOfArrival) {
  ListEx<int, char> letters;
  for (const auto& [key, value] : {std::pair(3, 'a'), {1, 'b'}, {3, 'x'}, {2, 'a'}}) letters.Add(key, value);
  EXPECT_THAT(letters.list, ElementsAre('a', 'b', 'a'));
  letters.Remove(2);
  letters.Remove(9);
  EXPECT_THAT(letters.list, ElementsAre('b', 'a'));
}

using SelfActing = test_support::EngineTest;

TEST_F(SelfActing, ATimedObjectFadesEndsAndIsWholeForItsNextLife) {
  Object& puff = MakeFromYaml(R"({Sprite: {sprite: white},
    AutoDisableObject: {enableAlpha: true, targetSpriteRenderer: "@", alpha: 0}})");
  const float& alpha = puff.Require<Sprite>().color.a;
  for (int life = 0; life < 2; ++life) {
    puff.SetActive(true);
    RunSeconds(0.45);
    EXPECT_EQ(alpha, 1);
    RunSeconds(0.3);
    EXPECT_NEAR(alpha, 0.5, 0.05);
    puff.scale = Vec2(3);
    RunSeconds(0.3);
    EXPECT_FALSE(puff.IsActive());
    EXPECT_EQ(alpha, 1);
    EXPECT_EQ(puff.scale, Vec2(1));
  }
}

TEST_F(SelfActing, EachEndingRuleEndsWhatItShould) {
  const std::string animated =
      R"(AutoDisableObject: {type: ANI, targetAnimator: "@"}, AutoStartAnimation: {stateName: Go},
    Animator: {clips: {Go: {.rotation: {0: 0, 0.2: 90}, loop: )";
  const std::string falling = "Collider: {size: 10}, AutoDisableObject: {type: GROUND}, position: ";
  MakeFromYaml("{tag: Ground, position: [0, -300], Collider: {size: 50}}");
  const std::pair<std::string, bool> cases[] = {
      {animated + "false}}}", true},
      {animated + "true}}}", false},
      {"AutoDisableObject: {type: SCREEN}, position: [-410, 0]", false},
      {"AutoDisableObject: {type: SCREEN}, position: [-470, 0]", true},
      {"AutoDisableObject: {type: SCREEN}, position: [361, 0]", true},
      {falling + "[0, 0]", false},
      {falling + "[0, -280]", true},
  };
  for (const auto& [components, ends] : cases) {
    const Object& object = MakeFromYaml("{" + components + "}");
    RunSeconds(0.5);
    EXPECT_EQ(!object.IsActive(), ends) << components;
  }
}

TEST_F(SelfActing, ASingleUseObjectIsRemovedWhoeverSwitchesItOff) {
  const Ref<Object> spark = &MakeFromYaml("{AutoDisableObject: {destroy: true}}");
  spark->SetActive(false);
  RunFrames();
  EXPECT_FALSE(spark);
}

TEST_F(SelfActing, ConfiguredCallsWaitForTheEndOfTheFirstFrame) {
  Object& object =
      MakeFromYaml(R"({Sprite: {}, MultipleImage: {spriteList: {7: white}}, children: [{name: Lamp, active: false}],
    ExecuteFunction: {fuctionDataList: [
      {sceneObject: "@", functionName: SetImage, parameterTypeName: int, intParameter: 7},
      {sceneObject: "@", functionName: SetImage, parameterTypeName: colour},
      {sceneObject: "@Lamp", functionName: SetActive, parameterTypeName: bool, boolParameter: true}]}})");
  ExecuteFunction& calls = object.Require<ExecuteFunction>();
  calls.ExcuteAll();
  EXPECT_FALSE(object.Find("Lamp")->IsActive());
  RunFrames();
  calls.ExcuteAll();
  calls.Execute(3);
  EXPECT_TRUE(object.Find("Lamp")->IsActive());
  EXPECT_EQ(object.Require<MultipleImage>().currentId, 7);
}

}  // namespace
}  // namespace Corvane
