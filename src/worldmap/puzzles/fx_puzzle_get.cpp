/*
 * Plays the winning of a puzzle piece. A blank piece rises from a hole, a ring of light turns it
 * into the real one, the board comes in, and the piece flies to its place and bursts. InitData
 * sets the picture, the target and the callback before it starts the full or the short form. Both
 * forms are coroutines that end in the same flight, and Start clears away a running effect before
 * the next one begins.
 */
#include "worldmap/puzzles/fx_puzzle_get.h"

#include <cmath>

#include "engine/scene/register.h"
#include "engine/scene/screen.h"
#include "foundation/corvane/util.h"
#include "foundation/sound/sound_manager.h"
#include "masterdata/data_manager.h"
#include "screens/characters/character_views.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kShowerOrder = 101;
constexpr Color kDarkVeil{0, 0, 0, 0.5f}, kLightVeil{1, 1, 1, 0.5f};
constexpr Vec2 kHole{0, -470}, kRisen{0, 270}, kAboveScreen{0, Screen::kDesignSize.y}, kBoardEntry{-240, -615};
/// The flight's outer control points lie this far to the side, and a screen below and above.
constexpr float kFlightSwing = 3000;
/// Each of the moves after the change.
constexpr float kMoveSeconds = 0.5f;
constexpr float kBurstScale = 2.1f, kBurstStaggerSeconds = 0.1f, kLandedSeconds = 1;
constexpr int kShortFormWaitFrames = 3;

float Soft(float t) { return Eased(Ease::OutQuad, t); }
// The formula reaches only about 0.999 at 1, so the end is pinned; moves then finish exactly on
// their target.
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::exp2(-10 * t); }
// Two halves of OutExpo, the first one mirrored; they meet at 0.5 when t is 0.5.
float InOutExpo(float t) { return t < 0.5f ? (1 - OutExpo(1 - 2 * t)) / 2 : (1 + OutExpo(2 * t - 1)) / 2; }

}  // namespace

REGISTER_COMPONENT(fxPuzzleGet,
                   FIELDS(rootpos, commonPuzzle, circle, puzzle, fxPuzzles, clipingPanel, inputBlock, pull, rain,
                          confetti, puzzleInfFx, rootUI, puzzleHoleFx, skipButton, showpuzzleduration),
                   OPERATIONS(SkipFx, EditorPlay));

void fxPuzzleGet::OnCreate() {
  rain->sortingOrder = confetti->sortingOrder = kShowerOrder;
  // Rise sets the clip to zero, so the template's size is kept for Reset to restore.
  riseClip_ = clipingPanel->clipSize;
}

void fxPuzzleGet::InitData(const char_piece& prevpiece, int index, PuzzleFXType fxtype,
                           std::function<void()> completedel) {
  const int character = prevpiece.char_midx;
  puzzleInfFx->SetActive(false);
  rootpos->position = kHole;
  CompleteDel = std::move(completedel);
  const std::optional<mst_character> row = DataManager::Getmst_character(character);
  commonPuzzle->sprite = row && HasSpecialPuzzle(*row) ? "icon_100_puzzle2" : "icon_100_puzzle1";
  // The index counts from 0, the icon's number from 1.
  puzzle->SetIcon(character, index + 1);
  for (uPuzzleItem* copy : fxPuzzles) copy->SetIcon(character, index + 1);

  const PuzzleData* layout = PuzzlePositionDatas::Instance().GetPositionDataFromTable(character);
  if (layout && index < std::ssize(layout->PuzzlePositionList)) {
    endPos = layout->PuzzlePositionList[index].ToVector2();
  } else {
    Log::Warning("Puzzle Data Not Find");
  }

  isFxEnd = false;
  if (fxtype == PuzzleFXType::Skip) return PlayRestoreFX();
  SoundManager::Instance()->PlayFx("special-puzzle");
  PlayFx();
}

void fxPuzzleGet::SkipFx() {
  SoundManager::Instance()->StopFXAll();
  PlayRestoreFX();
}

void fxPuzzleGet::Start(Routine effect) {
  // The old effect has to stop before Reset, or its tweens could write over the restored values.
  Interrupt();
  Base::PlayFx();
  Reset();
  corutine = StartRoutine(std::move(effect));
}

void fxPuzzleGet::Interrupt() {
  // Many tweens are started without being awaited, so stopping the coroutine alone would leave
  // them running.
  corutine.Stop();
  Tween::Kill(object());
}

// The start value is read at the first tick, not at the call, so a delayed tween sets out from
// whatever the value is by then. The tween itself is linear because the shape already bends the
// time. The value is held by reference and has to outlive the tween.
template <class T>
Tween fxPuzzleGet::Animate(T& value, T to, float seconds, Shape shape) {
  const auto apply = [&value, to, shape, from = std::optional<T>()](float t) mutable {
    if (!from) from = value;
    value = Lerp(*from, to, shape(t));
  };
  return Tween::Custom(object(), seconds, apply).SetEase(Ease::Linear);
}

void fxPuzzleGet::Reset() {
  clipingPanel->clipSize = riseClip_;
  for (uPuzzleItem* copy : fxPuzzles) {
    copy->object().scale = {1, 1};
    copy->puzzleIcon->color.a = 0;
  }
  commonPuzzle->color.a = circle->color.a = 1;
  circle->size = circle->sprite.size();
  inputBlock->color = kDarkVeil;
  for (Object* part : {rootUI.get(), puzzleHoleFx.get(), &circle->object(), &puzzle->object(), &pull->object()})
    part->SetActive(false);
}

Routine fxPuzzleGet::PlayInFull() {
  skipButton->SetActive(true);
  co_await Rise();
  co_await Change();
  // Switched off before the board comes in, so the button can cut short only the rise and the
  // change.
  skipButton->SetActive(false);
  co_await BoardIn();
  co_await Flight();
}

Routine fxPuzzleGet::PlayShort() {
  skipButton->SetActive(false);
  commonPuzzle->color.a = 0;
  rootUI->position = {};
  rootUI->scale = {1, 1};
  // Piece and board are put where BoardIn would have left them, so Flight can take over unchanged.
  rootpos->position = kAboveScreen;
  puzzle->object().SetActive(true);
  for (int frame = 0; frame < kShortFormWaitFrames; ++frame) co_await EndOfFrame();
  rootUI->SetActive(true);
  co_await Flight();
}

Routine fxPuzzleGet::Rise() {
  rain->Play();
  confetti->Play();
  puzzleHoleFx->SetActive(true);
  rootpos->position = kHole;
  commonPuzzle->object().scale = {};
  Animate(rootpos->position, kRisen, showpuzzleduration, InOutExpo);
  Animate(commonPuzzle->object().scale, {1, 1}, showpuzzleduration, InOutExpo);
  // Only half the rise is waited for. InOutExpo is then at its middle, with the piece at y -100,
  // between -470 and 270; the second half runs on into Change.
  co_await Seconds(showpuzzleduration / 2);
  clipingPanel->clipSize = {};
}

Routine fxPuzzleGet::Change() {
  circle->object().SetActive(true);
  commonPuzzle->object().rotation = 0;
  inputBlock->color = kLightVeil;
  pull->object().SetActive(true);
  co_await Seconds(0.5f);

  // The ring opens, floods the screen while the blank piece fades, and thins to show the real one.
  Animate(circle->size, Vec2(1500), 0.8f, Soft);
  Animate(commonPuzzle->color.a, 0.0f, 1, Soft).SetDelay(0.3f);
  Animate(circle->size, Vec2(5000), 0.3f, InOutExpo).SetDelay(0.7f);
  // By now the ring has been at full size for 0.2 seconds and the blank piece's fade is 0.9
  // through, which leaves an alpha of about 0.01, so the swap does not show.
  co_await Seconds(1.2f);
  puzzle->object().SetActive(true);
  co_await Animate(circle->color.a, 0.1f, 1, Soft);

  pull->object().SetActive(false);
  circle->object().SetActive(false);
}

Routine fxPuzzleGet::BoardIn() {
  inputBlock->color = kDarkVeil;
  rootUI->position = kBoardEntry;
  rootUI->scale = {};
  rootUI->SetActive(true);
  co_await Animate(rootpos->position, kAboveScreen, kMoveSeconds, InOutExpo);
  puzzleHoleFx->SetActive(false);
  co_await EndOfFrame();
  Animate(rootUI->scale, {1, 1}, kMoveSeconds, Soft).SetDelay(0.2f);
  // The scale runs from 0.2 to 0.7 seconds and the move from 0.5 to 1, so awaiting the move covers
  // both.
  co_await Animate(rootUI->position, {}, kMoveSeconds, OutExpo).SetDelay(kMoveSeconds);
}

Routine fxPuzzleGet::Flight() {
  // The curve runs from the present position to endPos; the outer points only bend it. A start at
  // x 0 swings to the positive side.
  const Vec2 startPos = rootpos->position;
  const float side = startPos.x < 0 ? -kFlightSwing : kFlightSwing;
  const Vec2 before{side, -Screen::kDesignSize.y}, after{side, Screen::kDesignSize.y};
  co_await Tween::Custom(object(), kMoveSeconds, [=, this](float t) {
    rootpos->position = Corvane::Util::GetSplineCurve(before, startPos, endPos, after, t);
  });

  rootpos->position = endPos;
  SoundManager::Instance()->PlayFx("item-use");
  Burst();
  rain->Stop();
  confetti->Stop();
  co_await Seconds(kLandedSeconds);
  // The callback runs while isFxEnd is still false; the flag turns true only after it returns.
  if (CompleteDel) CompleteDel();
  isFxEnd = true;
}

void fxPuzzleGet::Burst() {
  puzzleInfFx->SetActive(true);
  Tween lastFade;
  float delay = 0;
  for (uPuzzleItem* copy : fxPuzzles) {
    copy->puzzleIcon->color.a = 1;
    Animate(copy->object().scale, Vec2(kBurstScale), kMoveSeconds, Soft).SetDelay(delay);
    lastFade = Animate(copy->puzzleIcon->color.a, 0.0f, kMoveSeconds, Soft).SetDelay(delay);
    delay += kBurstStaggerSeconds;
  }
  // The fades are equally long and start 0.1 seconds apart, so the last one started ends last and
  // can hide them all. Four copies would take 0.8 seconds.
  lastFade.OnComplete([this] { puzzleInfFx->SetActive(false); });
}

}  // namespace Tumbleroo::OutGame
