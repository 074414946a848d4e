#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "masterdata/records/enums.h"
#include "protocol/packets/elements.h"

// The screen manager, as far as the server flows address it. The screens themselves are not built yet, so there is
// never an instance.
namespace Tumbleroo::OutGame {

ENUM(eOutGameSubUIType, SU_GoldCharge = 14);
ENUM(eOutGamePopUpUIType, POP_TwoBtn = 2, POP_RubyShop = 12, POP_HeartCharge = 13);

struct OutGameUIOptionBase {
  virtual ~OutGameUIOptionBase() = default;
};

struct popTwoBtnData : OutGameUIOptionBase {
  popTwoBtnData(std::string title, std::string message, std::function<void()> confirm, std::function<void()> cancel,
                std::string confirmtext, std::string canceltext);
};

/// Opens the shop on its ruby tab.
struct RubyShopData : OutGameUIOptionBase {};

class uOutGameMainUIBase : public Component {};

class uOutGamePopUpUIBase : public Component {
 public:
  std::function<void()> onClosed_;
};

class OutGameUIManager : public Component {
 public:
  using Option = std::shared_ptr<OutGameUIOptionBase>;

  static Ref<OutGameUIManager> Instance() { return nullptr; }

  void OpenSubUI(eOutGameSubUIType kind, Option option = nullptr);
  uOutGamePopUpUIBase* OpenPopUpUI(eOutGamePopUpUIType kind, Option option = nullptr);
  uOutGamePopUpUIBase* SimpleOneBtnPopUp(const std::string& title, const std::string& message);
  void ItemGetPopUp(eGoodsType goodsType, int goodsPrice, int goodsVolume, const mail_box_info* mail,
                    const std::string& title);
  void ShowIndicator(bool show);

  Ref<uOutGameMainUIBase> CurMainUI_;
  Ref<uOutGamePopUpUIBase> CurPopUpUI_;
};

}  // namespace Tumbleroo::OutGame
