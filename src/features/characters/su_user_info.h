/*
 * Declares the profile screen and the character list that it can open for a friend. In both,
 * OnOpened settles whose data is shown and Init then fills the screen from that account id.
 */
#pragma once

#include <string>
#include <vector>

#include "features/characters/character_list.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

/// The profile of the player or of a friend.
class suUserInfo : public uOutGameSubUIBase {
  COMPONENT(suUserInfo, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_UserInfo; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override;
  void OnClickHeartSendButton();
  void OnClickCharacterChangeButton();
  void OnClickCharacterLibararyButton();
  void ShowAllServerDataBasedObj() { SetServerDataShown(true); }
  void HideAllServerDataBasedObj() { SetServerDataShown(false); }

 protected:
  void OnFrame() override;

 private:
  void Init();
  void ShowPlayer();
  void ShowFriend(const friend_list& person);
  void ShowPerson(const std::string& name, std::string pictureOwner, const std::string& pictureUrl);
  void ShowProgress(int stage, int goldMedals, const mst_character* character, const char_info* owned);
  void SetServerDataShown(bool shown);

  // The account on show. OnOpened sets it before Init, which compares it with the player's own.
  int uid_ = 0;
  Ref<uTweenStarter> tweenStarter_;
  Ref<Sprite> userPic_;
  Ref<Label> bonus_, skill_, stageMax_, goldMedal_;
  Ref<Object> heartSendButton_;
  Ref<CharacterItem> character_;
  Ref<Object> characterChangeButton_, characterLibraryButton_;
  // Switched on and off together by the two operations above.
  std::vector<Ref<Object>> mustHideBeforeRecieveDataObjList_;
  Ref<Label> userName_;
  /// The picture is final.
  bool isWWWImageEnd = true;
  // The key under which OnFrame asks for the picture; empty when there is none to load.
  std::string idpID;
};

/// All characters of the player or of a friend, three to a row.
class suUserCharList : public uOutGameSubUIBase {
  COMPONENT(suUserCharList, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_UserCharList; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override;

 private:
  void Init();
  bool IsOwnList() const;
  void OnUpdateScrollView(Object& row, int rowIndex);

  int uid_ = 0;
  Ref<uTweenStarter> tweenStarter_;
  // Kept in display order. Rows are filled from it by position whenever the list asks, so a change
  // to it needs a new Init of the scroll view.
  std::vector<char_info> charInfoList_;
  Ref<Label> userName_;
  Ref<InfiniteScrollViewControl> infinitScrollView_;
};

}  // namespace Tumbleroo::OutGame
