#pragma once

#include "engine/render/sprite.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

class uTabBase : public Component {
  COMPONENT(uTabBase, Component)

  virtual void SetTabOn(bool on) { on_ = on; }

  bool on_ = false;
};

/// A tab that changes its picture.
class uTab_SpriteChange : public uTabBase {
  COMPONENT(uTab_SpriteChange, uTabBase)

  void SetTabOn(bool on) override;

  Ref<Sprite> sprite_;
  Image tabOnSprite_, tabOffSprite_;
};

/// A tab that shows one of two objects.
class uTab_Swap : public uTabBase {
  COMPONENT(uTab_Swap, uTabBase)

  void SetTabOn(bool on) override;
  void SetTabOn(int on) { SetTabOn(on != 0); }

  Ref<Object> tabOnObject_, tabOffObject_;

 protected:
  void ShowOn(bool on) const;
};

/// A tab that opens a sub screen, closes it again, and looks off when something else closes it.
class uOpenSubUITab_Swap : public uTab_Swap {
  COMPONENT(uOpenSubUITab_Swap, uTab_Swap)

  void SetTabOn(bool on) override;
  void OnClosedSubUI() const { ShowOn(false); }

  std::string uiTypeNameToOpen_;

 protected:
  virtual UIOption MakeOption() const { return nullptr; }

 private:
  Ref<uOutGameSubUIBase> subUI_;
};

class uOpenFriendUITab_Swap : public uOpenSubUITab_Swap {
  COMPONENT(uOpenFriendUITab_Swap, uOpenSubUITab_Swap)

 protected:
  UIOption MakeOption() const override;
};

/// Keeps one tab of a strip on.
class uTabSelector : public Component {
  COMPONENT(uTabSelector, Component)

  void SelectTab(int index);
  void UnSelectAllTab();
  const std::vector<Ref<uTabBase>>& TabList_() const { return tabList_; }

  Ref<uTabBase> curSelectedTab_;

 private:
  std::vector<Ref<uTabBase>> tabList_;
};

}  // namespace Tumbleroo::OutGame
