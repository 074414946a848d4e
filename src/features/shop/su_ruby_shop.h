#pragma once

#include "features/shop/shop_lists.h"
#include "screens/framework/open_options.h"

namespace Tumbleroo::OutGame {

/// The shop front, a popup: ruby packs, packages and special packages. It shows them, but sells nothing.
class suRubyShop : public uOutGamePopUpUIBase {
  COMPONENT(suRubyShop, uOutGamePopUpUIBase)
  using ShopTabs = OutGame::ShopTabs;

  struct ToggleDataTarget {
    Ref<Object> toggleRoot;
    Ref<Sprite> activeSP, diableSP;
    Ref<Label> nameLB;
    /// Shown only while the tab is selected.
    std::vector<Ref<Object>> toggleActiveList;
    RECORD(ToggleDataTarget, toggleRoot, activeSP, diableSP, nameLB, toggleActiveList);

    bool isSelect = false;
  };

  /// The strip of tabs.
  struct ToggleData {
    std::vector<ToggleDataTarget> toggleTarget;
    /// Of the tabs' names and their outlines.
    Color activeColor, disableColor, activeOutColor, disalbeOutColor;
    RECORD(ToggleData, toggleTarget, activeColor, disableColor, activeOutColor, disalbeOutColor);

    int CurrentIndex = 0;

    void UpdateToggle();
    void UpdateToggle(int index);
    void ClickToggle(const Object& tab);
    ToggleDataTarget& Current() { return toggleTarget.at(CurrentIndex); }
  };

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_RubyShop; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override { CloseAfterTween(*tweenStarter_); }

  /// Builds all three lists. Over the puzzle only the ruby tab can be used.
  void ShowNData(std::shared_ptr<RubyShopData> data);
  void OnClickRuby() { Select(ShopTabs::Ruby); }
  void OnClickPackage() { Select(ShopTabs::Package); }
  void OnClickSpecial() { Select(ShopTabs::Character); }
  void ToggleChange() {}

 protected:
  void OnCreate() override;

 private:
  void RubyItemInit(IListItem& card, int index);
  void PackageItemInit(IListItem& card, int index);
  void SpecialItemInit(IListItem& card, int index);
  void Select(ShopTabs tab);

  ToggleData toggleData;
  Ref<uRubyListView> rubyListView;
  Ref<uPackageListView> packageListView;
  Ref<uSpecialListView> specialListView;
  Ref<uTweenStarter> tweenStarter_;

  std::vector<mst_product_price> cachedRubyList;
  std::vector<mst_product_set> cachedPackageList;
  std::vector<mst_package_price> cachedSpecialList;
  std::shared_ptr<RubyShopData> cachedRubyShopData;
};

/// The screen for buying gold, which has nothing on offer.
class suGoldCharge : public uOutGameSubUIBase {
  COMPONENT(suGoldCharge, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_GoldCharge; }
  void OnClickClose() override { CloseAfterTween(*tweenStarter_); }

 private:
  Ref<uTweenStarter> tweenStarter_;
};

}  // namespace Tumbleroo::OutGame
