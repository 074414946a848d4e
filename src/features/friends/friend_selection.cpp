/*
 * Runs the lists in which the player picks friends, or people to invite, one by one or all at
 * once. The selection is a list of copied entries, compared by id, and the cells are drawn from it
 * each time a row is filled. A click on a cell changes the selection first, then the mark for all
 * and the cell itself. One template serves both kinds of entry, with the overloads of IdOf and
 * Fill bridging their differences.
 */
#include "features/friends/friend_selection.h"

#include "engine/scene/register.h"
#include "foundation/text/string_local_util.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::FacebookProfile;

constexpr int kRewardedInvitations = 5;

int IdOf(const friend_list& entry) { return entry.f_uidx; }
const std::string& IdOf(const FacebookProfile& entry) { return entry.IdpID; }

void Fill(uFriendSelectScrollViewElement& cell, const friend_list* entry, bool selected) {
  cell.SetFriendInfo(entry, selected);
}
void Fill(uFriendSelectScrollViewElement& cell, const FacebookProfile* entry, bool selected) {
  cell.SetInviteInfo(entry, selected);
}

/// A test for the same person, whose record may have been renewed since.
auto SameAs(const auto& entry) {
  // The id is captured by value, so the test still works when the entry that it came from is
  // erased or replaced.
  return [id = IdOf(entry)](const auto& other) { return IdOf(other) == id; };
}

}  // namespace

REGISTER_COMPONENT(uFriendSelectScrollViewElement, FIELDS(selectMark_, labelName_, picture_), OPERATIONS(OnClick));
REGISTER_COMPONENT(uFriendSelectScrollViewElementSet, FIELDS(items));
REGISTER_COMPONENT(uSelectableFriendList);

// Turns a friend into a profile, so that both kinds of entry are drawn by the same code.
void uFriendSelectScrollViewElement::SetFriendInfo(const friend_list* info, bool selected) {
  if (!info) return SetInviteInfo(nullptr, selected);
  const auto profile = FacebookProfile::FromFriend(*info);
  SetInviteInfo(&profile, selected);
}

void uFriendSelectScrollViewElement::SetInviteInfo(const FacebookProfile* profile, bool selected) {
  object().SetActive(profile != nullptr);
  if (!profile) return;
  selectMark_->SetActive(selected);
  picture_->Show(profile->IdpID, profile->ImageUrl);
  labelName_->text = profile->NickName;
}

void uFriendSelectScrollViewElement::OnClick() {
  if (clickDel) clickDel(*this);
}

template <class Entry>
bool SelectionControl<Entry>::IsSelected(const Entry& entry) const {
  return std::ranges::any_of(SelectedFriendInfoList, SameAs(entry));
}

template <class Entry>
void SelectionControl<Entry>::ShowSelectAllMark() const {
  if (selectAllMark) selectAllMark->SetActive(IsSelectAll);
}

template <class Entry>
void SelectionControl<Entry>::SetSelectAll(bool all) {
  IsSelectAll = all;
  // Copies the whole list or empties the selection; single picks made before are lost either way.
  SelectedFriendInfoList = all ? TotalFriendList : std::vector<Entry>();
}

template <class Entry>
void SelectionControl<Entry>::ChangeSelectAllState() {
  SetSelectAll(!IsSelectAll);
  if (targetScrollView) targetScrollView->RefreshData(RowCount());
  ShowSelectAllMark();
}

template <class Entry>
void SelectionControl<Entry>::UpdateInviteScrollViewItem(Object& row, int index) {
  // A negative index marks a row without content, which is hidden and left unfilled.
  row.SetActive(index >= 0);
  if (index < 0) return;
  const auto& cells = row.Require<uFriendSelectScrollViewElementSet>().items;
  // The position stops at the end of the list, so the remaining cells get null and are hidden.
  // With 4 cells and 6 entries, row 1 starts at 4, shows entries 4 and 5 and hides two cells.
  for (size_t at = index * cells.size(); uFriendSelectScrollViewElement * cell : cells) {
    const Entry* entry = at < TotalFriendList.size() ? &TotalFriendList[at++] : nullptr;
    Fill(*cell, entry, entry && IsSelected(*entry));
    // The closure keeps its own copy of the entry, because TotalFriendList can be rebuilt while
    // the cell is still on screen.
    if (entry) cell->clickDel = [this, cell, shown = *entry](IListItem&) { OnCallbackClickInviteItem(*cell, shown); };
  }
}

template <class Entry>
void SelectionControl<Entry>::OnCallbackClickInviteItem(uFriendSelectScrollViewElement& cell, const Entry& entry) {
  // Erasing doubles as the lookup: if nothing was removed, the entry was not selected and is
  // added.
  const bool wasSelected = std::erase_if(SelectedFriendInfoList, SameAs(entry)) > 0;
  if (!wasSelected) SelectedFriendInfoList.push_back(entry);
  // Comparing sizes is enough as long as the selection holds nobody twice and nobody from outside
  // the list.
  IsSelectAll = SelectedFriendInfoList.size() == TotalFriendList.size();
  ShowSelectAllMark();
  cell.OnSetSelectAllFriend(!wasSelected);
}

// The template's members are defined in this source file, so the instances that other files link
// against have to be made here.
template struct SelectionControl<friend_list>;
template struct SelectionControl<FacebookProfile>;

void FriendControl::InitData(const GameFriendInfo::Friends& friends) {
  TotalFriendList.clear();
  for (const GameFriendInfo::Friend& known : friends) TotalFriendList.push_back(*known);
  // With all selected, newcomers are selected too, and the copies are renewed.
  if (IsSelectAll) SelectedFriendInfoList = TotalFriendList;
  // Random friends come and go with a setting.
  std::erase_if(SelectedFriendInfoList,
                [this](const friend_list& picked) { return std::ranges::none_of(TotalFriendList, SameAs(picked)); });
  targetScrollView->Init([this](Object& row, int index) { UpdateInviteScrollViewItem(row, index); }, RowCount());
}

void InviteControl::InitData() const {
  rewardList->Init();
  const bool rewardsLeft = CurrentUser().GameFriendInfo.inviterewardinfo.amount < kRewardedInvitations;
  noticeLB->text = StringLocalUtil::GetStrTable(rewardsLeft ? "invite_reward_06" : "invite_reward_10");
}

}  // namespace Tumbleroo::OutGame
