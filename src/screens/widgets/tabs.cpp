/*
 * Switches tabs on and off by swapping a picture or a pair of objects, and in some tabs also by
 * opening or closing a sub screen. The selector passes its choice on through the virtual SetTabOn,
 * so each kind of tab reacts in its own way.
 */
#include "screens/widgets/tabs.h"

#include "engine/base/log.h"
#include "engine/scene/register.h"
#include "screens/outgame_ui_manager.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(uTabBase, FIELDS(on_), OPERATIONS(SetTabOn));
REGISTER_COMPONENT(uTab_SpriteChange, FIELDS(sprite_, tabOnSprite_, tabOffSprite_));
REGISTER_COMPONENT(uTab_Swap, FIELDS(tabOnObject_, tabOffObject_));
REGISTER_COMPONENT(uOpenSubUITab_Swap, FIELDS(uiTypeNameToOpen_));
REGISTER_COMPONENT(uOpenFriendUITab_Swap);
REGISTER_COMPONENT(uTabSelector, FIELDS(tabList_), OPERATIONS(SelectTab, UnSelectAllTab));

void uTab_SpriteChange::SetTabOn(bool on) {
  on_ = on;
  sprite_->sprite = on ? tabOnSprite_ : tabOffSprite_;
  sprite_->MakePixelPerfect();
}

void uTab_Swap::SetTabOn(bool on) {
  on_ = on;
  ShowOn(on);
}

void uTab_Swap::ShowOn(bool on) const {
  if (tabOnObject_) tabOnObject_->SetActive(on);
  if (tabOffObject_) tabOffObject_->SetActive(!on);
}

void uOpenSubUITab_Swap::SetTabOn(bool on) {
  on_ = on;
  const auto kind = ParseEnum<eOutGameSubUIType>(uiTypeNameToOpen_);
  // An unknown name ends the call before the objects are swapped or a screen is touched.
  if (!kind) return Log::Error("There is no sub screen {0}", uiTypeNameToOpen_);
  ShowOn(on);
  // Removed before either branch, so that a close made by the tab itself does not call back into
  // it.
  if (subUI_) subUI_->onClosed_.Remove(this);
  if (on) {
    subUI_ = Screens().OpenSubUI(*kind, MakeOption());
    if (subUI_) subUI_->onClosed_.Add(this, [this] { OnClosedSubUI(); });
  } else if (subUI_) {
    Screens().CloseSubUI(*kind);
  }
}

UIOption uOpenFriendUITab_Swap::MakeOption() const { return std::make_shared<FriendUIOpenOption>(); }

void uTabSelector::SelectTab(int index) {
  // An index outside the list throws here, before any tab has changed.
  curSelectedTab_ = tabList_.at(index);
  for (int i = 0; i < std::ssize(tabList_); ++i) tabList_[i]->SetTabOn(i == index);
}

void uTabSelector::UnSelectAllTab() {
  for (const Ref<uTabBase>& tab : tabList_) tab->SetTabOn(false);
}

}  // namespace Tumbleroo::OutGame
