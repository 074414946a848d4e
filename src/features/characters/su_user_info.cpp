/*
 * Shows the profile of the player or of a friend, and the list of that person's characters. Both
 * screens take an account id from their options, fall back to the player's own, and branch on
 * whether it is the player's. The player's data comes from the local user records, a friend's from
 * the friend list and from a cache that asks the server when it has no reply yet. The profile
 * polls for its picture on each frame until it is final, while the character list builds itself
 * again when the reply arrives.
 */
#include "features/characters/su_user_info.h"

#include <algorithm>
#include <tuple>

#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "screens/characters/character_views.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;

// Used both to count the rows and to find a row's first entry, so the two agree. The row template
// needs this many cards.
constexpr int kCardsPerRow = 3;

// An account that is not in the friend list throws instead of giving an empty record, so callers
// use the result unchecked.
const friend_list& FriendOf(int uid) {
  const auto person = CurrentUser().GameFriendInfo.SearchFriend(uid);
  if (!person) throw std::out_of_range(Format("Account {0} is no friend", uid));
  return *person;
}

}  // namespace

REGISTER_COMPONENT(suUserInfo,
                   FIELDS(tweenStarter_, userPic_, bonus_, skill_, stageMax_, goldMedal_, heartSendButton_, character_,
                          characterChangeButton_, characterLibraryButton_, mustHideBeforeRecieveDataObjList_,
                          userName_),
                   OPERATIONS(OnClickHeartSendButton, OnClickCharacterChangeButton, OnClickCharacterLibararyButton,
                              ShowAllServerDataBasedObj, HideAllServerDataBasedObj));

void suUserInfo::OnOpened(UIOption option) {
  Base::OnOpened(option);
  const auto shown = OptionAs<UserInfoUIOpenOption>(option);
  uid_ = shown ? shown->uid_ : UserInfoManager::Instance()->uid;
  Init();
}

// A heart and the character library are offered for a friend, a change of character just for the
// player. Any uid other than the player's has to be a friend's, or FriendOf throws.
void suUserInfo::Init() {
  Log::Info("suUserInfo - uid : {0}", uid_);
  const bool own = uid_ == UserInfoManager::Instance()->uid;
  heartSendButton_->SetActive(!own);
  characterChangeButton_->SetActive(own);
  characterLibraryButton_->SetActive(!own);
  own ? ShowPlayer() : ShowFriend(FriendOf(uid_));
}

void suUserInfo::ShowPlayer() {
  const PlatformManager& platform = PlatformManager::Instance();
  if (platform.IsSocialAccountType()) {
    ShowPerson(platform.NickName(), platform.IdpUserID(), platform.ImageUrl());
  } else {
    // A player without a social account has no name or picture to show, so a general text stands
    // for the name, and the empty owner keeps the default picture.
    ShowPerson(StringLocalUtil::GetStrTable("rank_me"), "", "");
  }
  const UserInfoManager& user = *UserInfoManager::Instance();
  const UserStageInfo& stages = CurrentUser().stageInfo_;
  const std::optional<mst_character> character = DataManager::Getmst_character(user.SelectCharMIDX);
  const char_info* owned = user.SearchCharInfoFromIDX(user.SelectCharIDX);
  ShowProgress(stages.lastOpenedStageID_, stages.totalGoldMedalCount_, OrNull(character), owned);
  character_->SetDataNoProduce(OrNull(character), owned);
}

void suUserInfo::ShowFriend(const friend_list& person) {
  ShowPerson(person.fb_name, person.f_idpid, person.fb_pic_url);
  // Asked for now, so that the screens that come next have them at once.
  CurrentUser().stageFriendScoreInfo_.GetOrRequestFriendScoreInfoFromServer(person.stage_max, [](const auto&) {});
  CurrentUser().friendCharacterInfo_.GetOrRequestFriendCharacterListFromServer(person.f_uidx, [](const auto&) {});

  const std::optional<mst_character> character = ReleasedCharacter(person.char_midx);
  // A friend's entry has just the character's id and level, so the other fields of this record
  // keep their defaults and must not be shown. SetFriendData keeps to the level.
  const char_info owned{.char_midx = person.char_midx, .lv = person.char_lv};
  ShowProgress(person.stage_max, person.stage_acc_gold, OrNull(character), &owned);
  character_->SetFriendData(OrNull(character), &owned);
}

// The default picture is set first and stays if the owner or the address is empty. Otherwise the
// download is requested and OnFrame is called at once, so a picture that is already there replaces
// the default without waiting for a frame.
void suUserInfo::ShowPerson(const std::string& name, std::string pictureOwner, const std::string& pictureUrl) {
  userName_->text = name;
  idpID = std::move(pictureOwner);
  userPic_->sprite = ResourceManager::Instance->LoadDefaultPicture();
  isWWWImageEnd = idpID.empty() || pictureUrl.empty();
  if (isWWWImageEnd) return;
  ResourceManager::Instance->WWWPicture(idpID, pictureUrl);
  OnFrame();
}

void suUserInfo::OnFrame() {
  // Polls until GetWWWPicture reports true, and then leaves the sprite alone.
  if (!isWWWImageEnd) isWWWImageEnd = ResourceManager::Instance->GetWWWPicture(idpID, userPic_->sprite);
}

void suUserInfo::ShowProgress(int stage, int goldMedals, const mst_character* character, const char_info* owned) {
  stageMax_->text = Format("{0:N0}", stage);
  goldMedal_->text = Format("{0:N0}", goldMedals);
  // A missing row and one that is not open are treated alike: no bonus, and a notice in place of
  // the skill.
  if (character && character->open != 0) {
    bonus_->text = StringLocalUtil::BonusInfo(*character, owned);
    skill_->text = StringLocalUtil::SkillInfo(*character, owned);
  } else {
    bonus_->text.clear();
    skill_->text = StringLocalUtil::GetStrTable("new_character_update");
    Log::Info("Skill text : {0}", skill_->text);
  }
}

void suUserInfo::SetServerDataShown(bool shown) {
  for (Object* part : mustHideBeforeRecieveDataObjList_) part->SetActive(shown);
}

void suUserInfo::OnClickHeartSendButton() {
  const auto option = std::make_shared<FriendUIOpenOption>();
  // Both tab levels are set, so that the friend popup opens directly on sending hearts.
  option->startTabType_ = option->secondTabType_ = FriendTabIndex::HeartSend;
  Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_Friend, option);
}

void suUserInfo::OnClickCharacterChangeButton() { Screens().OpenMainUI(eOutGameMainUIType::MU_Character); }

void suUserInfo::OnClickCharacterLibararyButton() {
  const auto option = std::make_shared<UserCharListUIOpenOption>();
  option->uid_ = uid_;
  Screens().OpenSubUI(eOutGameSubUIType::SU_UserCharList, option);
}

void suUserInfo::OnClickClose() { CloseAfterTween(*tweenStarter_); }

REGISTER_COMPONENT(suUserCharList, FIELDS(tweenStarter_, userName_, infinitScrollView_));

void suUserCharList::OnOpened(UIOption option) {
  Base::OnOpened(option);
  const auto shown = OptionAs<UserCharListUIOpenOption>(option);
  uid_ = shown ? shown->uid_ : UserInfoManager::Instance()->uid;
  Init();
}

bool suUserCharList::IsOwnList() const { return uid_ == UserInfoManager::Instance()->uid; }

// Runs twice for a friend whose characters are not cached: first with an empty list while the
// request is under way, then from the callback, when the cache has the reply.
void suUserCharList::Init() {
  charInfoList_.clear();
  if (IsOwnList()) {
    userName_->text = PlatformManager::Instance().NickName();
    charInfoList_ = CurrentUser().characterInfo.characterInfos;
  } else {
    userName_->text = FriendOf(uid_).fb_name;
    const auto onReceived = [this, uid = uid_](const cs_friend_char_c&) {
      // The screen may show somebody else by the time the reply comes, and that person's list must
      // not be rebuilt for it.
      if (uid == uid_) Init();
    };
    const FriendCharacterInfo& cache = CurrentUser().friendCharacterInfo_;
    if (const cs_friend_char_c* reply = cache.GetOrRequestFriendCharacterListFromServer(uid_, Guarded(onReceived)))
      charInfoList_ = reply->char_info;
  }

  // Sorts by grade from high to low, then by master id upwards, then by level from high to low;
  // the minus signs turn the order round. A character without a row counts as grade 0 and so
  // follows those with a positive grade. Ids 12, 7 and 10 with grades 3, 5 and 3 come out as 7,
  // 10, 12.
  std::ranges::stable_sort(charInfoList_, {}, [](const char_info& owned) {
    const std::optional<mst_character> row = DataManager::Getmst_character(owned.char_midx);
    return std::tuple(row ? -row->grade : 0, owned.char_midx, -owned.lv);
  });
  // Rounds up, so that a last row that is partly filled still counts: 7 characters give 9 / 3 = 3
  // rows, and none give 2 / 3 = 0.
  infinitScrollView_->Init(Guarded([this](Object& row, int rowIndex) { OnUpdateScrollView(row, rowIndex); }),
                           static_cast<int>(charInfoList_.size() + kCardsPerRow - 1) / kCardsPerRow);
}

void suUserCharList::OnUpdateScrollView(Object& row, int rowIndex) {
  auto& cards = row.Require<CharacterItemSet>();
  for (int card = 0; card < kCardsPerRow; ++card) {
    const int entry = rowIndex * kCardsPerRow + card;
    // Places beyond the end of the list get null for both record and row, which hides their cards.
    // With 7 characters, row 2 covers entries 6 to 8 and shows just the first.
    const char_info* owned = entry < std::ssize(charInfoList_) ? &charInfoList_[entry] : nullptr;
    const std::optional<mst_character> character = owned ? ReleasedCharacter(owned->char_midx) : std::nullopt;
    IsOwnList() ? cards.SetData(OrNull(character), owned, card) : cards.SetFriendData(OrNull(character), owned, card);
  }
}

void suUserCharList::OnClickClose() { CloseAfterTween(*tweenStarter_); }

}  // namespace Tumbleroo::OutGame
