/*
 * Runs the move hint and the banners that cross the screen. The hint is a step machine that
 * borrows the state of the blocks it points at, so each way of stopping it goes through Hide,
 * which gives the blocks back. A banner is opened and closed by Enable, but its clips report when
 * it may be pressed and when it is gone.
 */
#include "puzzle/effects/hud/messages.h"

#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "puzzle/board/cell.h"

namespace Tumbleroo::Game {
namespace {

/// Only a block that is in state `from` changes: one that has begun to fall or fly is left to it.
void ChangeBlocks(const HintInfo& hint, BlockBase::State from, BlockBase::State to) {
  for (const Cell* cell : hint.enableMatchCellList) {
    if (cell && cell->linkBlock && cell->linkBlock->state == from) cell->linkBlock->SetState(to);
  }
}

}  // namespace

REGISTER_COMPONENT(UIHintObject, FIELDS(pivot));

void UIHintObject::SetHintInfo(const HintInfo& hint_info) {
  // Must come before the new hint is stored, since Hide finds the blocks to restore through the
  // old one.
  Hide();
  hintInfo = hint_info;
}

void UIHintObject::Hide() {
  pivot->SetActive(false);
  ChangeBlocks(hintInfo, BlockBase::State::HINT, BlockBase::State::WAIT);
  SetStep(Hesitate);
}

void UIHintObject::Enable(bool enable) {
  isEnable = enable;
  isPause = false;
  Hide();
  if (enable && hintInfo.benchmarkCell) object().SetWorldPosition(hintInfo.benchmarkCell->position());
}

void UIHintObject::Pause(bool pause) {
  // A hint that is off ignores pausing, and Enable clears the pause, so a pause never carries over
  // to the next hint.
  if (!isEnable) return;
  isPause = pause;
  if (pause) Hide();
}

void UIHintObject::OnFrame() {
  if (isEnable && !isPause) StepEffect::OnFrame();
}

void UIHintObject::RunStep() {
  constexpr float kStepSeconds[] = {4, 1, 2};
  constexpr const char* kArrows[] = {nullptr, "Up", "Down", "Left", "Right"};
  // What follows runs at the end of a step. The blocks wiggle after 4 s and the arrow plays 1 s
  // later; Point then lasts 2 s and leads back to Wiggle, so the arrow returns every 3 s until
  // Hide.
  if (_stepTime < kStepSeconds[_step] && !(_step == Hesitate && _directFlag)) return;
  if (_step == Hesitate) {
    ChangeBlocks(hintInfo, BlockBase::State::WAIT, BlockBase::State::HINT);
    _directFlag = false;
  } else if (_step == Wiggle) {
    pivot->SetActive(true);
    // State 0 has no arrow, and the animator is then left alone.
    if (const char* arrow = kArrows[static_cast<int>(hintInfo.state)]) animator->Play(arrow);
    PlayFx("gem-hint");
  }
  SetStep(_step == Wiggle ? Point : Wiggle);
}

REGISTER_COMPONENT(UIMessageBase, FIELDS(activeTime, isSkip),
                   OPERATIONS(EnableStart, EnableEnd, DisableStart, DisableEnd, OnSkipButtonDown));

// Closing only clears the flag. The object stays active so that the closing clip can play, and
// DisableEnd switches it off.
void UIMessageBase::Enable(bool enable) {
  _currentActiveTime = 0;
  isEnable = enable;
  if (enable) object().SetActive(true);
}

void UIMessageBase::EnableSelectable(bool enable) {
  for (Button* button : object().GetAllInChildren<Button>()) button->SetEnabled(enable);
  for (Toggle* toggle : object().GetAllInChildren<Toggle>()) toggle->SetEnabled(enable);
  isEnableSelectable = enable;
}

void UIMessageBase::OnSkipButtonDown() {
  if (isEnable && isEnableSelectable && isSkip) Enable(false);
}

void UIMessageBase::OnFrame() {
  // Claims the back key, and so must run before the return below, which banners without a time
  // limit also take.
  EscapeKeyProcess::OnFrame();
  if (!isEnable || activeTime <= 0) return;
  _currentActiveTime += Time::Delta();
  if (_currentActiveTime >= activeTime) Enable(false);
}

REGISTER_COMPONENT(UIMessageImage, FIELDS(sprite));

void UIMessageImage::OnCreate() {
  UIMessageBase::OnCreate();
  // Stays hidden until the opening clip calls EnableStart.
  sprite->object().SetActive(false);
}

void UIMessageImage::Enable(bool enable) {
  UIMessageBase::Enable(enable);
  animator->Play(enable ? "ImageMessage-Enable" : "Message-Disable");
}

void UIMessageImage::EnableStart() {
  UIMessageBase::EnableStart();
  sprite->object().SetActive(true);
}

void UIMessageImage::DisableEnd() {
  sprite->object().SetActive(false);
  UIMessageBase::DisableEnd();
}

REGISTER_COMPONENT(UIMessageSkeleton, FIELDS(skeletonAnimation));

void UIMessageSkeleton::Enable(bool enable) {
  UIMessageBase::Enable(enable);
  animator->Play(enable ? "SkeletonMessage-Enable" : "Message-Disable");
  if (!enable) return;
  // Clears what an earlier showing left on the track before the effect plays again.
  skeletonAnimation->ClearTrack(0);
  skeletonAnimation->Play("fx");
}

}  // namespace Tumbleroo::Game
