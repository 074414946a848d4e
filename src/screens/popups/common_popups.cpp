/*
 * Fills three popups from the option they are opened with and carries the player's answer back to
 * the caller. The two message popups hold the caller's actions while they close and run them after
 * the base class has handled the end of the animation, so an action may itself open the next
 * popup. The reward popup takes no action; it shows the goods with a sound and reports two moments
 * to the tutorial.
 */
#include "screens/popups/common_popups.h"

#include "engine/base/log.h"
#include "engine/scene/register.h"
#include "foundation/define.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/widgets/table_text.h"
#include "screens/outgame_ui_manager.h"
#include "screens/tutorial/outgame_tutorial_manager.h"

namespace Tumbleroo::OutGame {
namespace {

/// An empty text stands for the one that the template gives the label.
void ShowOrDefault(Label& label, const std::string& text) {
  auto& own = label.object().Require<uFixedStringTableText>();
  // Switched off, it will not overwrite the text when the popup comes back from under another.
  own.SetEnabled(text.empty());
  label.text = text.empty() ? own.stringTableKey_.Text() : text;
}

}  // namespace

REGISTER_COMPONENT(popOneBtn, FIELDS(msgLB, titleLB, buttonTextLB), OPERATIONS(OnClickComfirm));

void popOneBtn::OnOpened(UIOption option) {
  if (!option) {
    Log::Warning("PopUp Data Is Null");
    return Screens().ClosePopUpUI();
  }
  Base::OnOpened(option);
  const auto data = OptionAs<popOneBtnData>(option);
  if (!data) return Log::Warning("data is Null");
  msgLB->text = data->_message;
  titleLB->text = data->_title;
  ShowOrDefault(*buttonTextLB, data->_buttonText);
  // Added, not replaced: when message A is overwritten by message B, one confirmation runs the
  // actions of both.
  confirmDel.Add(nullptr, data->_confirmDel);
}

void popOneBtn::OnClosed(UIOption option) {
  // A popup hidden under another keeps its actions for its return; otherwise they are dropped.
  // OnCloseAnimationEnd moves them out before it calls the base, so the ones it is about to run
  // are not lost here.
  if (!Screens().IsHidden(OutGameUIManager::MakeUIKey(GetUIType()))) confirmDel.Clear();
  Base::OnClosed(std::move(option));
}

void popOneBtn::OnCloseAnimationEnd() {
  // Taken first, because closing may open this popup again.
  const Event<> confirm = std::exchange(confirmDel, {});
  Base::OnCloseAnimationEnd();
  confirm();
}

REGISTER_COMPONENT(popTwoBtn, FIELDS(msgLB, titleLB, confirmLB, cancelLB),
                   OPERATIONS(OnClickComfirm, OnClickCancel, OnClosePopUp));

void popTwoBtn::OnOpened(UIOption option) {
  Base::OnOpened(option);
  // The screen is kept between openings, so a confirmation from last time would otherwise turn a
  // cancel into a confirm.
  confirmed_ = false;
  const auto data = OptionAs<popTwoBtnData>(option);
  if (!data) return Log::Warning("data is Null");
  cachedPopData = data;
  msgLB->text = data->_message;
  titleLB->text = data->_title;
  confirmLB->text = data->_confirmBtnText;
  cancelLB->text = data->_cancelBtnText;
}

void popTwoBtn::OnClickComfirm() {
  // A tap during the closing animation must not turn a cancel into a confirm.
  if (IsClosing()) return;
  confirmed_ = true;
  OnClickClose();
}

void popTwoBtn::OnClosePopUp() {
  // The local copy keeps the data alive if the action opens this popup again and replaces
  // cachedPopData.
  if (const auto data = cachedPopData; data && data->_cancelDel) data->_cancelDel();
}

void popTwoBtn::OnCloseAnimationEnd() {
  // Taken first, because closing may open this popup again.
  const auto chosen = !cachedPopData ? nullptr : confirmed_ ? cachedPopData->_confirmDel : cachedPopData->_cancelDel;
  Base::OnCloseAnimationEnd();
  if (chosen) chosen();
}

REGISTER_COMPONENT(popItemGet, FIELDS(itemIconSP, itemDescLB, itemDescLBSmall, title), OPERATIONS(OnClickConfirm));

void popItemGet::OnOpened(UIOption option) {
  Base::OnOpened(option);
  const auto data = OptionAs<popItemGetData>(option);
  if (!data) return Log::Warning("popItemGet : PopUP Data is Null");
  const GoodsData& goods = data->goodsData;
  const auto& mailInfo = data->mailInfo_;
  const mail_box_info* mail = mailInfo ? &*mailInfo : nullptr;
  ShowOrDefault(*title, data->title_);
  itemDescLB->text = data->message_.empty() ? StringLocalUtil::GoodsGetDescString(goods, mail) : data->message_;
  itemDescLBSmall->text = Format("+{0:N0}", goods.goods_vol);
  itemIconSP->sprite = Define::GetGoodsSpriteName(goods);
  if (SoundManager::Instance()) SoundManager::Instance()->PlayFx("congratulation");
}

void popItemGet::OnOpenAnimationEnd() {
  OutGameTutorialManager::BroadCastEvent_TutorialStepStart(eTutoStepStartEvent::After_ItemGetPopup_OpenAnimEnd);
}

void popItemGet::OnClickConfirm() {
  // Without this, a second tap during the closing would report the tutorial step twice.
  if (IsClosing()) return;
  OutGameTutorialManager::BroadCastEvent_TutorialStepStart(eTutoStepStartEvent::Before_Map_BuildEffect);
  OnClickClose();
}

}  // namespace Tumbleroo::OutGame
