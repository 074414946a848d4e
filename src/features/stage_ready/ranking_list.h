#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "foundation/prelude.h"
#include "protocol/packets/elements.h"

namespace Tumbleroo::OutGame {

/// One player's place in a stage's ranking.
class uRankingElement : public Component {
  COMPONENT(uRankingElement, Component)

  /// `noLogin` shows the entry as that of a player without a social account.
  void SetInfo(const friend_ranking_info& info, int rank, bool noLogin);
  void InitRanking(int rank);

 protected:
  void OnFrame() override;

 private:
  void ShowPicture(const std::string& url);

  Ref<Object> rankingIconRoot_;
  Ref<Sprite> firstRankingIcon_, fromSecondRankingIcon_;
  Ref<Label> rankingNum_;
  Ref<Sprite> picture_;
  Ref<Label> name_, score_;
  /// The picture is final.
  bool isWWWImageEnd = true;
  std::string idpid;
};

/// The best scores of the player and their friends on one stage; without a social account, the player's own and an
/// offer to link one. Template "features/ranking_list".
class uRankingList : public Component {
  COMPONENT(uRankingList, Component)

  /// The first call for a stage asks the server, and the list appears with the reply.
  void Init(int stageID, std::function<void()> onLoginCompleteWithLoginButton = nullptr);
  void Refresh() { Init(stageID_, onLoginCompleteWithLoginButton_); }
  /// Positive amounts bring lower ranks into view.
  void MoveRankingScroll(float amount);

  void OnClickSoclaiPlatformLogin();
  void OnClickFacebookLoginButton() { OnClickSoclaiPlatformLogin(); }

 protected:
  void OnCreate() override { rankingRoot_->SetActive(false); }
  void OnFrame() override;

 private:
  void ShowAlone(int bestScore);
  /// Fills `totalRankingInfoList_` and `playerRanking_`.
  void Rank(const std::vector<friend_ranking_info>& scores);
  void FillRows();

  std::vector<Ref<uRankingElement>> rankingElementList_;
  /// From 1; 0 when the player is not ranked.
  int playerRanking_ = 0;
  std::vector<friend_ranking_info> totalRankingInfoList_;
  /// For developers: builds the list of the selected stage, once.
  bool isTest_ = false;
  int TEST_PlayerRanking_ = 1, TEST_totalPlayerCount_ = 11;
  Ref<Object> lumioObj, facebookObj;
  Ref<ScrollView> scrollView_;
  Ref<Grid> grid_;
  Ref<Object> rankingRoot_, noLoginObject_, loginObject_;
  Ref<uRankingElement> noLoginMyRanking_;
  int stageID_ = 0;
  std::function<void()> onLoginCompleteWithLoginButton_;
};

}  // namespace Tumbleroo::OutGame
