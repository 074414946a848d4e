/*
 * Ranks the player among their friends on one stage and writes the result into a set of rows.
 * `Init` either shows the player alone or looks for the friends' scores. While those are missing
 * the list stays hidden, and the reply comes back through `Refresh`, which runs `Init` again. Once
 * they are there, `Rank` builds the sorted and shortened list, `FillRows` copies it into the rows,
 * and the view scrolls towards the player. Each row then waits for its own picture, frame by
 * frame.
 */
#include "features/stage_ready/ranking_list.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "protocol/network_manager.h"
#include "protocol/www_request.h"
#include "startup/device_info_manager.h"
#include "startup/platform_manager.h"
#include "startup/stage_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;

constexpr int kMedalRanks = 3;
constexpr int kListedRanks = 10;

// An entry counts when its user is in the friend list and either the setting `random_friend` is 1
// or the platform's own friend set holds the account. Entries of unknown users are dropped here,
// before `SetInfo` has to look up their name.
bool IsRankedFriend(const friend_ranking_info& entry) {
  const UserInfo& user = CurrentUser();
  const auto known = user.GameFriendInfo.SearchFriend(entry.f_uidx);
  return known && (user.settingInfo_.recievedInfo_.random_friend == 1 ||
                   PlatformManager::Instance().cachedFriendIDPID.contains(known->f_idpid));
}

/// The player's own entry is made here, and is the only one without an account id.
bool IsOwnEntry(const friend_ranking_info& entry) { return entry.f_uidx == 0; }

}  // namespace

REGISTER_COMPONENT(uRankingElement, FIELDS(rankingIconRoot_, firstRankingIcon_, fromSecondRankingIcon_, rankingNum_,
                                           picture_, name_, score_));

// The identity comes from the first source that fits: the fake one without a login, the platform
// account when the account id matches, then the friend list. The player's own entry has no user id
// to search for, so the account id has to be compared before the friend list is.
void uRankingElement::SetInfo(const friend_ranking_info& info, int rank, bool noLogin) {
  const PlatformManager& platform = PlatformManager::Instance();
  std::string name, url;
  // Rows are reused for other players. Without these resets a row could keep the last player's
  // picture, or go on polling for it.
  idpid.clear();
  isWWWImageEnd = true;
  picture_->sprite = {};

  if (noLogin) {
    name = StringLocalUtil::GetStrTable("rank_me");
    picture_->sprite = UserInfoManager::GetFakePicture();
  } else if (info.f_fb_id == platform.PlayerID()) {
    name = platform.NickName();
    idpid = platform.IdpUserID();
    url = platform.ImageUrl();
    ShowPicture(url);
  } else if (const auto known = CurrentUser().GameFriendInfo.SearchFriend(info.f_uidx)) {
    name = known->fb_name;
    idpid = known->f_idpid;
    url = known->fb_pic_url;
    // The default picture is final at once: `isWWWImageEnd` stays true and `OnFrame` has nothing
    // to poll.
    if (url.empty()) {
      picture_->sprite = ResourceManager::Instance->LoadDefaultPicture();
    } else {
      ShowPicture(url);
    }
  } else {
    // An entry that matches nobody is reported to the server. The row still shows its rank and
    // score, with no name or picture.
    const std::string report = "Not Find Friend Info : " + info.f_fb_id;
    WWWRequest::Requestcheck_d(report);
    Log::Info("{0}", report);
  }

  InitRanking(rank);
  name_->text = name;
  score_->text = Format("{0:N0}", info.score);
  Log::Debug("{0}", name);
  Log::Debug("{0}", url);
}

void uRankingElement::ShowPicture(const std::string& url) {
  // The account id is the key under which the picture is requested and fetched. Without one the
  // flag stays true and the row does not poll.
  if (idpid.empty()) return;
  ResourceManager::Instance->WWWPicture(idpid, url);
  // Asks once right away; if the picture is not there yet, `OnFrame` repeats the question until it
  // is.
  isWWWImageEnd = ResourceManager::Instance->GetWWWPicture(idpid, picture_->sprite);
}

void uRankingElement::OnFrame() {
  if (!isWWWImageEnd) isWWWImageEnd = ResourceManager::Instance->GetWWWPicture(idpid, picture_->sprite);
}

// Rank 1 has an icon of its own, ranks 2 and 3 share a sprite whose image is chosen by name
// ("icon_no2" for 2), and from 4 on the number is written out.
void uRankingElement::InitRanking(int rank) {
  const bool hasMedal = rank <= kMedalRanks;
  rankingIconRoot_->SetActive(hasMedal);
  rankingNum_->object().SetActive(!hasMedal);
  if (!hasMedal) {
    rankingNum_->text = std::to_string(rank);
    return;
  }
  firstRankingIcon_->object().SetActive(rank == 1);
  fromSecondRankingIcon_->object().SetActive(rank != 1);
  if (rank > 1) fromSecondRankingIcon_->sprite = Format("icon_no{0}", rank);
}

REGISTER_COMPONENT(uRankingList,
                   FIELDS(rankingElementList_, isTest_, TEST_PlayerRanking_, TEST_totalPlayerCount_, lumioObj,
                          facebookObj, scrollView_, grid_, rankingRoot_, noLoginObject_, loginObject_,
                          noLoginMyRanking_),
                   OPERATIONS(Refresh, OnClickSoclaiPlatformLogin, OnClickFacebookLoginButton));

void uRankingList::OnFrame() {
  // The flag is cleared in the same step that reads it, so ticking it builds the list once and not
  // on every frame.
  if (std::exchange(isTest_, false)) Init(StageManager::Instance()->GetCurSelectedStageID());
}

void uRankingList::Init(int stageID, std::function<void()> onLoginCompleteWithLoginButton) {
  stageID_ = stageID;
  // `Refresh` passes this very member. The parameter is taken by value, so it is a copy by now and
  // can be moved back in.
  onLoginCompleteWithLoginButton_ = std::move(onLoginCompleteWithLoginButton);
  const bool social = PlatformManager::Instance().IsSocialAccountType();
  noLoginMyRanking_->object().SetActive(!social);
  noLoginObject_->SetActive(!social);
  loginObject_->SetActive(social);
  // Hidden until scores are at hand, so that the rows of the previous stage do not show during a
  // request.
  rankingRoot_->SetActive(false);
  if (!social) return ShowAlone(CurrentUser().stageInfo_.GetStageMaxScore(stageID));

  // A late reply must not put its stage in the place of one that was chosen since.
  const auto onReceived = [this, stageID](const cs_stage_friend_score_c&) {
    if (stageID == stageID_) Refresh();
  };
  const cs_stage_friend_score_c* scores =
      CurrentUser().stageFriendScoreInfo_.GetOrRequestFriendScoreInfoFromServer(stageID, Guarded(onReceived));
  if (!scores) return;

  rankingRoot_->SetActive(true);
  Rank(scores->friend_ranking_info);
  FillRows();
  scrollView_->ResetPosition();
  Log::Info("My Ranking : {0}", playerRanking_);
  // Starts from the reset position, since the move is relative. Rank 6 moves by 4 cells, which
  // leaves rank 5 at the edge and the player next to it. Rank 25 asks for 23 cells, more than the
  // list has, and `MoveRankingScroll` pulls the view back within bounds.
  if (playerRanking_ > kMedalRanks) MoveRankingScroll(grid_->cellSize.x * static_cast<float>(playerRanking_ - 2));
}

void uRankingList::ShowAlone(int bestScore) {
  friend_ranking_info own;
  own.score = bestScore;
  noLoginMyRanking_->SetInfo(own, 1, /*noLogin=*/true);
  const bool korean = DeviceInfoManager::Instance().cachedCountryCode == "kr";
  lumioObj->SetActive(korean);
  facebookObj->SetActive(!korean);
}

void uRankingList::Rank(const std::vector<friend_ranking_info>& scores) {
  std::vector<friend_ranking_info>& list = totalRankingInfoList_;
  list.clear();
  // A stage that is open but was never cleared has a blank record, which ranks nobody.
  if (const stage_info& record = CurrentUser().stageInfo_.GetStageInfo(stageID_);
      record.score > 0 || record.grade > 0) {
    // `f_uidx` keeps its default, which is how `IsOwnEntry` finds this entry again after sorting.
    friend_ranking_info& own = list.emplace_back();
    own.f_fb_id = PlatformManager::Instance().PlayerID();
    own.score = record.score;
  }
  // Without any scores the list holds the own entry at most, so there is nobody to be ranked
  // behind.
  playerRanking_ = 1;
  if (scores.empty()) return;

  std::ranges::copy_if(scores, std::back_inserter(list), IsRankedFriend);
  // Highest score first. The sort is stable and the own entry went in first, so the player stands
  // ahead of friends with the same score.
  std::ranges::stable_sort(list, std::greater(), &friend_ranking_info::score);
  const auto own = std::ranges::find_if(list, IsOwnEntry);
  playerRanking_ = own == list.end() ? 0 : static_cast<int>(own - list.begin()) + 1;

  // A player who missed the top of the list still sees their own place, after it.
  const bool cutOff = playerRanking_ > kListedRanks;
  // At rank 25 the own entry moves from index 24 to index 10, the eleventh place, and the cut
  // below keeps 11 entries. `playerRanking_` stays 25, and `FillRows` prints that instead of 11.
  if (cutOff) std::iter_swap(list.begin() + kListedRanks, own);
  // The minimum keeps `resize` from padding a short list with blank entries.
  list.resize(std::min<size_t>(list.size(), cutOff ? kListedRanks + 1 : kListedRanks));
}

// The number of rows is fixed by `rankingElementList_`: rows without an entry are hidden, and
// entries without a row are not shown. The grid is laid out last, when it is settled which rows
// are visible.
void uRankingList::FillRows() {
  for (int k = 0; k < std::ssize(rankingElementList_); ++k) {
    uRankingElement& row = *rankingElementList_[k];
    row.object().SetActive(k < std::ssize(totalRankingInfoList_));
    if (!row.object().IsActiveSelf()) continue;
    const friend_ranking_info& entry = totalRankingInfoList_[k];
    row.SetInfo(entry, IsOwnEntry(entry) ? playerRanking_ : k + 1, /*noLogin=*/false);
  }
  grid_->Reposition();
}

void uRankingList::MoveRankingScroll(float amount) {
  scrollView_->MoveRelative({-amount, 0});
  scrollView_->RestrictWithinBounds(/*instant=*/true);
}

void uRankingList::OnClickSoclaiPlatformLogin() { NetworkManager::Instance()->ConnectPlatform(); }

}  // namespace Tumbleroo::OutGame
