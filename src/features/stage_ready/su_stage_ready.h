#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "masterdata/records/records.h"
#include "protocol/packets/elements.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::Game {
class GameCharacterBase;
}

namespace Tumbleroo::OutGame {

class uRankingList;

/// How the ready screen behaves when it is opened somewhere other than the map.
struct uiStageReadyControlOption : OutGameUIOptionBase {
  uiStageReadyControlOption(bool isShowCharInfo, std::function<void()> startEnd)
      : IsShowCharInfo(isShowCharInfo), StartEndCallback(std::move(startEnd)) {}

  /// Whether a tap on the character opens its details.
  bool IsShowCharInfo;
  /// When set, takes the place of the hand-over to the loading scene.
  std::function<void()> StartEndCallback;
};

/// The slot of one item that can be taken into a stage.
class ItemControl : public Component {
  COMPONENT(ItemControl, Component)

  /// `owned` is null for an item that the player never held.
  void SetData(const MST_ITEM& item, const item_info* owned, const std::optional<mst_stage>& stage);
  void OnClickItem();
  void ChangeClickState(bool on) { ItemSelectSP->SetActive(on); }

  const MST_ITEM& Item() const { return cachedTableData; }
  bool IsOwned() const { return cachedData && cachedData->vol != 0; }

  /// The stage forbids the item.
  bool IsDisable = false;
  std::function<void(ItemControl&)> ClickItemDel;

 private:
  Ref<Sprite> itemIconSP;
  Ref<Label> itemCountLB;
  Ref<Sprite> itemCountSP, itemPlusSP;
  std::optional<item_info> cachedData;
  Ref<Object> ItemSelectSP;
  MST_ITEM cachedTableData;
  std::optional<mst_stage> cachedStageData;
};

/// The last screen before a stage: its mission, the player's character, the items to take along and the ranking.
class suStageReady : public uOutGameSubUIBase {
  COMPONENT(suStageReady, uOutGameSubUIBase)

  struct StageInfo {
    Ref<Label> stageNum_;
    Ref<Sprite> clearGradeImg_;
    RECORD(StageInfo, stageNum_, clearGradeImg_);
  };

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_StageReady; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override;
  void OnPlayReverseFinished();
  void OnClickChar();
  void OnClickItem(ItemControl& slot);
  void OnClickStartBtn();
  /// Hands over to the loading scene, once the server has accepted the start.
  void StageStartEnd();
  void OnLoginWithLoginButton() {}
  void RefreshMainUI() {}

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void LoadSelectSpinChar();
  void InitResourceStageInfo(const mst_stage& stage);
  void InitStageInfo(const mst_stage& stage);
  void InitMissionInfo(const mst_stage& stage);
  void InitClearGradeInfo(int grade);
  void InitItemInfo();
  void InitRankingInfo();
  void ShowTooltip(const ItemControl& slot, std::string_view key);
  void OpenItemShop(int itemId);

  /// The items of the slots, from left to right.
  std::vector<MST_ITEM> cachedTableData;
  /// In the order in which they were chosen.
  std::vector<int> cachedUseItemIdList;
  Ref<Object> tooltipGO;
  Ref<Label> tooltipLB;
  Ref<Object> tooltipTail;
  std::shared_ptr<uiStageReadyControlOption> uidata;
  Ref<Sprite> bonusSP;
  double nextAnimationTime = 0;
  Ref<uTweenStarter> tweenStarter_;
  StageInfo stageInfo_;
  Ref<Label> missionTitle_;
  Ref<Object> charRoot;
  int loadedCharMidx = 0;
  Ref<Game::GameCharacterBase> loadCharBase;
  std::vector<Ref<ItemControl>> ItemControls;
  Ref<uRankingList> rankingList_;
  Ref<Object> resourceStageMark_;
};

}  // namespace Tumbleroo::OutGame
