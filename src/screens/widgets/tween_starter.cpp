/*
 * Runs the entries of a tweener list forward or backward and passes their ends on to the caller's
 * action. The PlayForward and PlayReverse overloads all lead to Play, which first drops the
 * handler of the previous play, so a superseded play reports nothing.
 */
#include "screens/widgets/tween_starter.h"

#include "engine/scene/register.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(uTweenStarter, FIELDS(tweenerSettingList, playforwardOnEnable_));

void uTweenStarter::OnCreate() {
  for (int index = 0; const TweenerSetting& setting : tweenerSettingList) {
    // Of entries that share an id the first keeps it; a later one still takes its number and can
    // be played by that.
    dicTweenerSetting_.emplace(setting.id_, index++);
    setting.tweener_->SetEnabled(false);
  }
}

void uTweenStarter::OnActivate() {
  if (playforwardOnEnable_ && !tweenerSettingList.empty()) StartRoutine(PlayFirst());
}

void uTweenStarter::OnDeactivate() {
  // A screen that is covered on its way out must not go on leaving when it comes back.
  if (reversing_) Detach();
}

Routine uTweenStarter::PlayFirst() {
  // Parked at its start, so that the screen does not flash in its final place first.
  Tweener& first = *tweenerSettingList.front().tweener_;
  first.PlayForward();
  first.ResetToBeginning();
  first.SetEnabled(false);
  co_await EndOfFrame();
  co_await EndOfFrame();
  // A reverse play begun during the two frames wins, and the opening one is not started over it.
  if (!reversing_) PlayForward(0);
}

void uTweenStarter::PlayForward(int index, Action onPlayForwardFinished) {
  Play(index, false, std::move(onPlayForwardFinished));
}

void uTweenStarter::PlayForward(const std::string& id, Action onPlayForwardFinished) {
  if (dicTweenerSetting_.contains(id)) PlayForward(dicTweenerSetting_.at(id), std::move(onPlayForwardFinished));
}

void uTweenStarter::PlayReverse(int index, Action onPlayReverseFinished) {
  Play(index, true, std::move(onPlayReverseFinished));
}

void uTweenStarter::PlayReverse(const std::string& id, Action onPlayReverseFinished) {
  if (dicTweenerSetting_.contains(id)) PlayReverse(dicTweenerSetting_.at(id), std::move(onPlayReverseFinished));
}

void uTweenStarter::Play(int index, bool reverse, Action onFinished) {
  const TweenerSetting& setting = tweenerSettingList.at(index);
  Detach();
  lastPlayedIndex_ = index;
  reversing_ = reverse;
  setting.tweener_->onFinished.AddOnce(this, [this, reverse, onFinished = std::move(onFinished), id = setting.id_] {
    // Cleared before the action runs, so that a reverse play started by the action keeps its own
    // flag.
    reversing_ = false;
    if (onFinished) onFinished();
    if (!reverse) onPlayForwardEndCallback_(id);
  });
  reverse ? setting.tweener_->PlayReverse() : setting.tweener_->PlayForward();
  setting.tweener_->ResetToBeginning();
}

void uTweenStarter::Detach() {
  reversing_ = false;
  if (lastPlayedIndex_ < 0) return;
  // Only the handler goes; the tweener itself is not stopped here.
  if (Tweener* last = tweenerSettingList[lastPlayedIndex_].tweener_) last->onFinished.Remove(this);
}

REGISTER_COMPONENT(TweenDialog, FIELDS(dialog, fromScale));

void TweenDialog::Show(float t) {
  object().Require<Panel>().alpha = Eased(Ease::OutCubic, t);
  // With the default fromScale the scale goes from 0.7 at t = 0 to 1 at t = 1.
  dialog->scale = Vec2(Lerp(fromScale, 1.0f, Eased(Ease::OutBack, t)));
}

}  // namespace Tumbleroo::OutGame
