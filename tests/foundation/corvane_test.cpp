/*
 * Tests the shared scene helpers: the object pool, a keyed list, objects that switch themselves
 * off, and calls configured in content. Objects are built from inline YAML, in which "@" stands
 * for the object itself and "@Name" for a child. Time passes only through `RunFrames` and
 * `RunSeconds`, so states between two frames can be checked exactly. One test checks the game's
 * real template folders against the names the puzzle uses.
 */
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

// Sets up a single group, "UI", whose templates come from a folder, plus one listed by hand with
// pooling off. That gives one template of each sort to compare.
class ObjectPool : public test_support::EngineTest {
 protected:
  static constexpr const char* kPooled = "Parade";
  static constexpr const char* kUnpooled = "sound_groups";

  ObjectPool() {
    MakeFromYaml(R"({SceneObjectManager: {objectGroupList: ["@"]},
      SceneObjectGroup: {groupName: UI, folder: Common/Loading,
        objectDataList: [{sceneObject: game/sound_groups, pooling: false}]}})");
  }
  // `Ask` hands out an object that is still inactive, so the pool goes on treating it as free.
  // `Use` goes through `Spawn`, which takes the object into use.
  static Object* Ask(std::string_view name) { return SceneObjectManager::I()->CreateSceneObject("UI", name); }
  static Object* Use() { return &SceneObjectManager::Spawn("UI", kPooled, nullptr, {}); }
};

TEST_F(ObjectPool, ServesTheEarliestFreeClone) {
  Object* unused = Ask(kPooled);
  EXPECT_FALSE(unused->IsActiveSelf());
  // Asking twice without switching the object on gives the same one, since it is still free.
  EXPECT_EQ(Ask(kPooled), unused);

  Object *first = Use(), *second = Use(), *third = Use();
  EXPECT_EQ(first, unused);
  // Freed in the order third, second, but served as second, third: the place in the pool decides,
  // not the time of release.
  third->SetActive(false);
  second->SetActive(false);
  EXPECT_EQ(Use(), second);
  EXPECT_EQ(Use(), third);
  // With all three in use the pool has to make another clone.
  EXPECT_THAT(Use(), testing::Not(testing::AnyOf(first, second, third)));
}

TEST_F(ObjectPool, ClonesUnpooledTemplatesAfreshAndKnowsNoOtherNames) {
  Object* first = Ask(kUnpooled);
  // Switched off, this object would be served again if its template were pooled.
  first->SetActive(false);
  EXPECT_NE(Ask(kUnpooled), first);
  EXPECT_EQ(Ask("nothing"), nullptr);
  // The name exists, but no "Effect" group was set up: an unknown group gives null just as an
  // unknown name does.
  EXPECT_EQ(SceneObjectManager::I()->CreateSceneObject("Effect", kPooled), nullptr);
}

using GamePool = test_support::EngineTest;

// The names that the puzzle asks the pool for, by group. The compiler checks references in content, not the names
// in code, so a template renamed or dropped would only fail when that effect first plays.
TEST_F(GamePool, SuppliesEveryTemplateThatThePuzzleAsksFor) {
  // Each child carries one group with its folder, and the manager refers to the children by name.
  // The group names must match those in `wanted`.
  MakeFromYaml(R"({SceneObjectManager: {objectGroupList: ["@Objects", "@Effects", "@Particles", "@Interface"]},
    children: [{name: Objects, SceneObjectGroup: {groupName: Object, folder: game/Object}},
      {name: Effects, SceneObjectGroup: {groupName: Effect, folder: game/Effect}},
      {name: Particles, SceneObjectGroup: {groupName: Particle, folder: game/Particle}},
      {name: Interface, SceneObjectGroup: {groupName: UI, folder: game/UI}}]})");
  // The pieces of a string are joined by the compiler, so each piece but the last must end in a
  // blank; otherwise two names would run together and not be found.
  const std::pair<const char*, const char*> wanted[] = {
      {"Object",
       "Back_Antidotes Back_HeartLine Back_Poison Block_CharacterPiece Block_Match Block_Material "
       "Block_PoisonMushroom Block_Rainbow Block_Rocks Cell Device_AnimalBox Device_AnimalLock "
       "Device_Hypnotics Dummy_CharacterPiece Dummy_ColorBox Dummy_EggWorker Dummy_Hay Dummy_Heart "
       "Dummy_Material Dummy_Note Dummy_PhoenixEgg Dummy_Rocks Dummy_Turret Front_Ice Front_Locked "
       "Front_SpiderWeb Hiding_CharacterPiece Hiding_Material Skin_Hypnosis Skin_SkunkStun1 Skin_SkunkStun2"},
      {"Effect",
       "BlockDestroyByBossEffect BlockEffect-LineSpecialBg BlockEffect-Rainbow BlockEffect-Remove "
       "BlockEffect-Select BlockEffect-Special_Normal BlockEffect-Special_Rainbow BlockMatchEffect "
       "BlockShuffleEffect BlockSpecialEffect-Big BlockSpecialEffect-BigBig BlockSpecialEffect-BigCross "
       "BlockSpecialEffect-BigFly BlockSpecialEffect-Butterfly BlockSpecialEffect-Cross "
       "BlockSpecialEffect-Horizontal BlockSpecialEffect-HorizontalFly BlockSpecialEffect-RainbowParty "
       "BlockSpecialEffect-Rainbow_Normal BlockSpecialEffect-Rainbow_Special BlockSpecialEffect-Vertical "
       "BlockSpecialEffect-VerticalFly BossAttackEffect CharacterPieceEffect "
       "CharacterSkillEffect_ActiveStart_AddScore CharacterSkillEffect_ActiveStart_AddTurn "
       "CharacterSkillEffect_ActiveStart_AttackBoss CharacterSkillEffect_ActiveStart_CreateBlock "
       "CharacterSkillEffect_Active_AddBlockScore CharacterSkillEffect_ActiveEnd_AddScore "
       "CharacterSkillEffect_Repeat_AddScore CharacterSkillEffect_Repeat_AddTurn "
       "CharacterSkillEffect_Repeat_AttackBoss CharacterSkillEffect_Repeat_CreateBlock "
       "CharacterSkillEffect_Repeat_RemoveObject CharacterSkillTextEffect CollectionMissionEffect "
       "CrashEffect CreateBlockEffect CreateObstockObjectEffect DamageEffect FindMaterialEffect "
       "HammerEffect HedgehogThornEffect ItemEffect_ChangeEffect ItemEffect_GameContinue "
       "ItemEffect_Ready3TurnPlus ItemEffect_ReadyMysteryEffect ItemEffect_ReadyRainbowEffect "
       "ItemEffect_SmartBalanceEffect KingSpider1ThornEffect KingSpider2ThornEffect KingSpiderMoveEffect "
       "MatchBlockRemoveEffect MaterialMissionEffect MaterialRicecakeMissionEffect NoteMakeEffect "
       "Phoenix1FeatherThornEffect Phoenix2FeatherThornEffect PhoenixEggThornEffect RemoveObjectEffect "
       "ShieldEffect SkunkStun1Effect SkunkStun2Effect SpiderEffect TurretThornEffect"},
      {"Particle",
       "02_heart_zunk 02_heart_spectrum 03_Amp_wave MatchBlockRemoveEffect_Pudding Particle_AntidotesEffect "
       "Particle_BlockMove Particle_BossEggEffect-L Particle_BossEggEffect-S Particle_ColorBoxEffect "
       "Particle_EggWorkerEffect Particle_Hammer Particle_HayEffect Particle_Heal Particle_HypnosisEffect "
       "Particle_IceEffect Particle_LockedEffect Particle_Medal Particle_MissionEffect "
       "Particle_PoisonEffect Particle_RainbowEffect Particle_RocksEffect Particle_SkunkStun1Effect "
       "Particle_SkunkStun2Effect Particle_SkunkStun1 Particle_SkunkStun2 Particle_SpiderWebEffect "
       "Particle_TurretEffect Particle_TurretFireEffect"},
      {"UI",
       "UIAddItemText UIAddTurnEffect UIAddTurnText UIBonusScoreText UIBossHpEffectText "
       "UILastFeverBonusEffect UIMedalEffect UINumberText UIScoreText UISkillIcon UITurnBonusEffect"},
  };
  for (const auto& [group, names] : wanted) {
    for (const std::string& name : Split(names, ' ')) {
      // EXPECT rather than ASSERT, so that one run reports all missing templates, each with its
      // group.
      EXPECT_NE(SceneObjectManager::I()->CreateSceneObject(group, name), nullptr) << group << "/" << name;
    }
  }
}

TEST(ListEx, KeepsTheFirstValueOfAKeyAndTheOrderOfArrival) {
  ListEx<int, char> letters;
  // Key 3 comes twice and keeps 'a', so 'x' is dropped. Equal values under different keys are both
  // kept, which gives a, b, a.
  for (const auto& [key, value] : {std::pair(3, 'a'), {1, 'b'}, {3, 'x'}, {2, 'a'}}) letters.Add(key, value);
  EXPECT_THAT(letters.list, ElementsAre('a', 'b', 'a'));
  // Leaves b, a: it is the first 'a' in the list that goes, although key 2 was added last.
  // Removing the unknown key 9 changes nothing.
  letters.Remove(2);
  letters.Remove(9);
  EXPECT_THAT(letters.list, ElementsAre('b', 'a'));
}

using SelfActing = test_support::EngineTest;

TEST_F(SelfActing, ATimedObjectFadesEndsAndIsWholeForItsNextLife) {
  Object& puff = MakeFromYaml(R"({Sprite: {sprite: white},
    AutoDisableObject: {enableAlpha: true, targetSpriteRenderer: "@", alpha: 0}})");
  // A reference into the sprite, so it follows the fade without being read anew.
  const float& alpha = puff.Require<Sprite>().color.a;
  // The second life would start transparent and too large if the first had not restored the object
  // at its end.
  for (int life = 0; life < 2; ++life) {
    puff.SetActive(true);
    // Checked at 0.45, 0.75 and 1.05 seconds: still opaque, about half faded, then over. With no
    // duration given, these are the default times.
    RunSeconds(0.45);
    EXPECT_EQ(alpha, 1);
    RunSeconds(0.3);
    EXPECT_NEAR(alpha, 0.5, 0.05);
    // Changed in mid-life on purpose, to see the scale go back to 1 when the object ends.
    puff.scale = Vec2(3);
    RunSeconds(0.3);
    EXPECT_FALSE(puff.IsActive());
    EXPECT_EQ(alpha, 1);
    EXPECT_EQ(puff.scale, Vec2(1));
  }
}

TEST_F(SelfActing, EachEndingRuleEndsWhatItShould) {
  // The text stops at the loop's value, which the cases append with the closing braces. The clip
  // lasts 0.2 seconds, so played once it is over well within the half second; looped it never
  // ends.
  const std::string animated =
      R"(AutoDisableObject: {type: ANI, targetAnimator: "@"}, AutoStartAnimation: {stateName: Go},
    Animator: {clips: {Go: {.rotation: {0: 0, 0.2: 90}, loop: )";
  const std::string falling = "Collider: {size: 10}, AutoDisableObject: {type: GROUND}, position: ";
  // The ground lies around y -300 and reaches up to at least -275, so an object at -280 touches it
  // and one at 0 does not.
  MakeFromYaml("{tag: Ground, position: [0, -300], Collider: {size: 50}}");
  // On the left, -410 still counts as on the screen and -470 does not, while on the right 361 is
  // already outside. The limits are therefore not the same distance from the middle.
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
    // Objects of earlier cases stay in the scene, so each case looks only at its own.
    const Object& object = MakeFromYaml("{" + components + "}");
    RunSeconds(0.5);
    EXPECT_EQ(!object.IsActive(), ends) << components;
  }
}

TEST_F(SelfActing, ASingleUseObjectIsRemovedWhoeverSwitchesItOff) {
  // A `Ref` turns false once its object is removed, where a plain pointer would be left dangling.
  const Ref<Object> spark = &MakeFromYaml("{AutoDisableObject: {destroy: true}}");
  // Switched off by the test, not by the component's own timer. The object is removed in the frame
  // that follows.
  spark->SetActive(false);
  RunFrames();
  EXPECT_FALSE(spark);
}

TEST_F(SelfActing, ConfiguredCallsWaitForTheEndOfTheFirstFrame) {
  // Three calls: a valid one, one with a parameter type that is not known, and one on a child. The
  // last shows that the bad entry does not stop those after it.
  Object& object =
      MakeFromYaml(R"({Sprite: {}, MultipleImage: {spriteList: {7: white}}, children: [{name: Lamp, active: false}],
    ExecuteFunction: {fuctionDataList: [
      {sceneObject: "@", functionName: SetImage, parameterTypeName: int, intParameter: 7},
      {sceneObject: "@", functionName: SetImage, parameterTypeName: colour},
      {sceneObject: "@Lamp", functionName: SetActive, parameterTypeName: bool, boolParameter: true}]}})");
  ExecuteFunction& calls = object.Require<ExecuteFunction>();
  // Too early: no frame has ended yet, so the lamp must stay off. The same call works after
  // `RunFrames`.
  calls.ExcuteAll();
  EXPECT_FALSE(object.Find("Lamp")->IsActive());
  RunFrames();
  calls.ExcuteAll();
  // The list has entries 0 to 2, so index 3 lies just past the end and must do no harm.
  calls.Execute(3);
  EXPECT_TRUE(object.Find("Lamp")->IsActive());
  // 7 is the id given in `spriteList`, not a position; the list has a single sprite.
  EXPECT_EQ(object.Require<MultipleImage>().currentId, 7);
}

}  // namespace
}  // namespace Corvane
