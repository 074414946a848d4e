/*
 * Plays a chapter's introduction line by line. Opening the screen loads the chapter's rows and
 * starts a routine that places both speakers, types the text and then shows the next button. A
 * click completes a line still being typed, or starts the routine for the next row; after the last
 * row it closes the screen. The routine and the click handler share the state and the row index,
 * and the old routine is stopped before a new one starts.
 */
#include "worldmap/chapter_opening.h"

#include "engine/animation/skeleton.h"
#include "engine/scene/register.h"
#include "engine/text/label.h"
#include "engine/text/markup.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/tween_starter.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kFirstLineDelay = 0.5f, kSecondsPerLetter = 0.02f;
constexpr int kSpeakerSortingOrder = 103, kRightSpeaker = 2;

void ShowSpeaker(Object& root, int characterId, const std::string& face) {
  // The loop runs over a copy, because destroying a child changes the list being walked.
  for (Object* old : std::vector(root.children())) old->DestroyNow();
  if (characterId <= 0) return;
  Object* model = ResourceManager::Instance->InstantiateNPCSkeleton(characterId, root, kSpeakerSortingOrder);
  if (!model) return;
  model->scale = Vec2(1);
  if (auto* skeleton = model->GetInChildren<Skeleton>(); skeleton && skeleton->HasAnimation(face)) skeleton->Loop(face);
}

}  // namespace

REGISTER_COMPONENT(popFirstChapterReward);
REGISTER_COMPONENT(suChapterOpenDialogue,
                   FIELDS(tweenStarter_, nextBtnSprite_, dialogueText_, dialogueBg_, char1Root_, char2Root_),
                   OPERATIONS(OnClickNextButton));

void suChapterOpenDialogue::OnOpened(UIOption option) {
  Base::OnOpened(option);
  liftedBlocker_.Release();
  liftedBlocker_ = Screens().LiftInputBlocker(object().name);
  const auto opening = OptionAs<ChapterOpenDialogueUIOpenOption>(option);
  chapterOpeningTableInfoList_ = DataManager::Getchapter_opening_chapter(opening ? opening->chapterId_ : 0);
  // Clears the models of an earlier opening, which would otherwise stay visible during the delay
  // before the first row.
  ShowSpeaker(*char1Root_, 0, "");
  ShowSpeaker(*char2Root_, 0, "");
  _dialogueCoroutine.Stop();
  _dialogueCoroutine = StartRoutine(ShowRow(0));
}

Routine suChapterOpenDialogue::ShowRow(int index) {
  curDialogueIndex = index;
  dialogueBg_->SetActive(false);
  dialogueText_->text = _dialogueText = "";
  nextBtnSprite_->SetActive(false);
  // With no rows the state stays like this, so a click finds 0 + 1 >= 0 and closes the screen.
  state_ = State::Read;
  if (chapterOpeningTableInfoList_.empty()) co_return;
  state_ = State::Starting;
  if (index == 0) co_await Seconds(kFirstLineDelay);

  const chapter_opening row = chapterOpeningTableInfoList_[index];
  ShowSpeaker(*char1Root_, row.char1, row.char1_face);
  ShowSpeaker(*char2Root_, row.char2, row.char2_face);
  dialogueBg_->SetActive(true);
  dialogueBg_->scale.x = row.dialogue_char == kRightSpeaker ? -1 : 1;
  _dialogueText = StringLocalUtil::GetStrTable(row.dialogue_string);

  state_ = State::Typing;
  // The text is cut by code points, since a cut inside a UTF-8 sequence would give broken text. 50
  // of them take about a second.
  const std::u32string letters = DecodeUtf8(_dialogueText);
  for (size_t count = 1; count <= letters.size(); ++count) {
    dialogueText_->text = EncodeUtf8(letters.substr(0, count));
    co_await Seconds(kSecondsPerLetter);
  }
  ShowWholeLine();
}

void suChapterOpenDialogue::ShowWholeLine() {
  state_ = State::Read;
  dialogueText_->text = _dialogueText;
  nextBtnSprite_->SetActive(true);
}

void suChapterOpenDialogue::OnClickNextButton() {
  // A screen that was covered meanwhile has lost its routine, and must not wait for it.
  if (state_ == State::Starting && _dialogueCoroutine.IsRunning()) return;
  // The routine must end first, or it would write a shorter piece of the line over the whole one.
  _dialogueCoroutine.Stop();
  if (state_ == State::Typing) return ShowWholeLine();
  if (curDialogueIndex + 1 >= std::ssize(chapterOpeningTableInfoList_)) {
    Log::Info("OnClickNextButton() - ChapterOpenDialogue End");
    return OnClickClose();
  }
  Log::Info("OnClickNextButton() - Update Next Dialogue");
  _dialogueCoroutine = StartRoutine(ShowRow(curDialogueIndex + 1));
}

void suChapterOpenDialogue::OnClickClose() {
  liftedBlocker_.Release();
  CloseAfterTween(*tweenStarter_);
}

}  // namespace Tumbleroo::OutGame
