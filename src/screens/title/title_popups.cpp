/*
 * Plays the clips that bring the title's popups in and out, and turns button presses into the
 * actions held in PopupData. SetData() fills the labels and opens the popup; a press closes it
 * first and then runs the action. IsShow is false from the start of the closing, which is why a
 * second press has no effect.
 */
#include "screens/title/title_popups.h"

#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_local_util.h"
#include "screens/widgets/dialog_clips.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(muTitleUIBase, FIELDS(_anim));

void muTitleUIBase::OnCreate() {
  if (!_anim) _anim = &object().Require<Animator>();
}

void muTitleUIBase::Play(const std::string& clip, Action end) {
  // Stopped even when nothing will play: the end action of an interrupted clip must not run, or a
  // popup reopened while closing would be handled as closed.
  endWait_.Stop();
  if (!object().IsActive()) return;
  _anim->Play(clip);
  if (end) endWait_ = StartRoutine(WaitForEnd(std::move(end)));
}

Routine muTitleUIBase::WaitForEnd(Action end) {
  co_await Until([this] { return _anim->HasEnded(); });
  end();
}

REGISTER_COMPONENT(muTitlePopupAnimationBase, FIELDS(_titleLB, _messageLB), OPERATIONS(OnConfirm));

void muTitlePopupAnimationBase::ChangeShowState(bool state) {
  IsShow = state;
  if (!state) return Play(DialogClips::kPopOut, [this] { OnCloseAnimEnd(); });
  object().SetActive(true);
  Play(DialogClips::kPopIn, nullptr);
}

void muTitlePopupAnimationBase::SetData(std::shared_ptr<PopupData> data) {
  CachedPopupData = std::move(data);
  _titleLB->text = CachedPopupData->Title;
  _messageLB->text = CachedPopupData->Message;
  ChangeShowState(true);
}

void muTitlePopupAnimationBase::OnConfirm() {
  if (!IsShow) return;
  // The action may destroy this popup or give it new data, so the popup is watched through a
  // reference and the old data is held until the end. Repeat then shows that same data again.
  const Ref<muTitlePopupAnimationBase> self = this;
  const std::shared_ptr<PopupData> data = CachedPopupData;
  ChangeShowState(false);
  if (data->OnConfirm) data->OnConfirm();
  if (self && data->Repeat) SetData(data);
}

REGISTER_COMPONENT(muTitleOneBtnPopup, FIELDS(_btnLB));

void muTitleOneBtnPopup::SetData(std::shared_ptr<PopupData> data) {
  Base::SetData(std::move(data));
  _btnLB->text = StringLocalUtil::GetStrTable("btn_ok");
}

void muTitleOneBtnPopup::OnFrame() {
  if (!CachedPopupData || CachedPopupData->EndTime == 0) return;
  // Whole seconds, rounded down and held at 0: with 9.7 seconds left it shows 9, and after the end
  // it stays at 0.
  const int secondsLeft = static_cast<int>(std::max(0.0, CachedPopupData->EndTime - Time::RealNow()));
  _messageLB->text = CachedPopupData->Message + SaveLocalUtil::SecondToTimeStr(secondsLeft);
}

REGISTER_COMPONENT(muTitleTwoBtnPopup, FIELDS(_okBtnLB, _cancelBtnLB), OPERATIONS(OnCancel));

void muTitleTwoBtnPopup::SetData(std::shared_ptr<PopupData> data) {
  Base::SetData(std::move(data));
  _okBtnLB->text = StringLocalUtil::GetStrTable("btn_ok");
  _cancelBtnLB->text = StringLocalUtil::GetStrTable("btn_cancel");
}

void muTitleTwoBtnPopup::OnCancel() {
  if (!IsShow) return;
  const std::shared_ptr<PopupData> data = CachedPopupData;
  // Hidden first, because the action may show this popup again.
  ChangeShowState(false);
  if (data->OnCancel) data->OnCancel();
}

REGISTER_COMPONENT(muTitleQuitPopup);

}  // namespace Tumbleroo::OutGame
