/*
 * Drives effects that run in timed steps and gives them shared helpers for spawning interface
 * objects, paying and showing points, and shaking the camera. An effect's frame moves its timer on
 * and then lets the current step act; an effect that plays a clip ends by going inactive once that
 * clip is over.
 */
#include "puzzle/effects/effect.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/hud/number_texts.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(StepEffect, OPERATIONS(SetStep));

void StepEffect::OnFrame() {
  // The timer moves on before the step runs, so the first frame after SetStep already sees one
  // frame's time, not 0.
  _stepTime += Time::Delta();
  RunStep();
}

void StepEffect::FinishWithAnimation() {
  if (animator->HasEnded()) Finish();
}

Object& SpawnInterfaceEffect(std::string_view name, Vec2 position) {
  return Corvane::SceneObjectManager::Spawn("UI", name, GameUIManager::I()->uiEffectRoot, position);
}

Object& SpawnNumberText(std::string_view name, Vec2 position) {
  return Corvane::SceneObjectManager::Spawn("UI", name, GameUIManager::I()->uiNumberTextRoot, position);
}

void AwardPoints(BlockInfo::Type color, int points, Vec2 position) {
  GameManager::I()->AddScore(points);
  SpawnNumberText("UIScoreText", position).Require<UIScoreText>().SetScore(color, points);
}

void ShowBonus(int points, Vec2 position) {
  SpawnNumberText("UIBonusScoreText", position).Require<UIBonusScoreText>().SetScore(points);
}

int PointsForBlock(const BlockInfo& block) {
  constexpr int kPlainBlockPoints = 20;
  // A character bonus of 5 makes the block worth 25.
  return kPlainBlockPoints + GameManager::I()->character->GetBlockBonusScore(block);
}

void ShakeCamera(float seconds, float strength, int vibrato, float randomness) {
  const Camera* camera = Camera::Main();
  // A shake asked for while a tween still runs on the camera is dropped, not queued.
  if (camera && !Tween::IsRunning(camera->object()))
    Tween::Shake(camera->object(), seconds, Vec2(strength), vibrato, randomness);
}

float CameraX() { return Camera::ScreenToWorld().origin.x; }

}  // namespace Tumbleroo::Game
