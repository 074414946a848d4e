/*
 * Shows the selected character beside three lists: the player's own characters, the book and the
 * puzzles. `OnOpened` prepares the book and puzzle lists and loads the selection; a tab click then
 * fills the shared scroll view and passes it a handler that leads to `OnClickItem`. There
 * `uiState` and the card decide between the puzzle screen, a harvest request and the character's
 * details. Choosing a character in the details comes back through `OnCharacterChosen`, which
 * refreshes list and selection.
 */
#include "screens/characters/mu_character.h"

#include <algorithm>
#include <tuple>

#include "engine/scene/register.h"
#include "features/characters/character_list.h"
#include "features/characters/pop_char_info.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "puzzle/effects/characters/game_character.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kGestureSeconds = 3;
constexpr int kMostCouponsShown = 999;
constexpr int kSecondsPerMinute = 60;

void StoreHarvest(const cs_char_skill_get_c& reply, const mst_character& character, const mst_character_skill& skill,
                  int characterIdx) {
  UserInfoManager& user = *UserInfoManager::Instance();
  // When the goods went to the mailbox, only the mail is stored; the goods and character parts of
  // the reply are not looked at.
  if (!reply.mail_box_info.empty()) {
    user.MailInfo().AddOrUpdateMailInfo(reply.mail_box_info);
    Screens().SimpleOneBtnPopUp(StringLocalUtil::GetStrTable("popup_title01"),
                                StringLocalUtil::GetStrTable("reward_max_mail"));
    return;
  }
  if (!reply.final_goods_info.empty()) {
    user.UpdateGoods(reply.final_goods_info);
    Screens().ItemGetPopUp(skill);
    for (char_info& owned : CurrentUser().characterInfo.characterInfos) {
      if (owned.char_idx != characterIdx) continue;
      // Each gained level shortens the wait. An `item_time` of 120 with 5 minutes a level and 2
      // levels gained gives 110 minutes, so the skill ends 6600 seconds from now. The saturating
      // helpers keep extreme table values from wrapping around.
      const int minutes = SubtractSaturated(
          skill.item_time, MultiplySaturated(character.lv_up_add_skilltime, LevelsGained(character, &owned)));
      owned.skill1_endtime = UserClock::GameEndSecondAfter(MultiplySaturated(minutes, kSecondsPerMinute));
    }
  }
  // Comes after the end time worked out above, so that the character rows in the reply have the
  // last word.
  user.UpdateCharacterInfos(reply.char_info);
}

}  // namespace

REGISTER_COMPONENT(muCharacter,
                   FIELDS(selectLVLB, selectExp, selectExpLB, selectBonusLB, selectSkillLB, selectCharRoot,
                          selectNameLB, selectStar, characterScrollViewControl, descScrollBar, charNewTag,
                          inviteCharacterCouponCountIcon, inviteCharacterCouponCountLabel, myTab_, puzzleTab_,
                          bookTab_),
                   OPERATIONS(OnClickMyList, OnClickBookList, OnClickPuzzleList, OnClickCharacterGacha,
                              OnClickSelectedCharacter));

void muCharacter::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  UpdateNewCharInfo();
  RefreshTabData();
  LoadSelectInfo();
  uiState = TabType::MY;
  OnClickTab();
}

void muCharacter::UpdateNewCharInfo() {
  const UserInfo& user = CurrentUser();
  charNewTag->SetActive(user.characterInfo.IsNewCharInfo());
  // Both kinds of coupon are added up, and the label stops at 999 while the count itself may be
  // higher.
  const int coupons =
      user.goodsInfo.GetGoodsCount(eGoodsType::CouponNormal) + user.goodsInfo.GetGoodsCount(eGoodsType::CouponPremium);
  inviteCharacterCouponCountIcon->SetActive(coupons > 0);
  inviteCharacterCouponCountLabel->text = std::to_string(std::min(coupons, kMostCouponsShown));
}

void muCharacter::RefreshTabData() {
  sortBookDatas = DataManager::Getmst_characters();
  // Rows that aren't open are dropped before the puzzle list is copied, so they appear in neither
  // list.
  std::erase_if(sortBookDatas, [](const mst_character& row) { return row.open == 0; });
  // The highest grade comes first, and the lower id within a grade.
  std::ranges::sort(sortBookDatas, {}, [](const mst_character& row) { return std::pair(-row.grade, row.id); });
  puzzleDatas = sortBookDatas;
  std::erase_if(puzzleDatas, [](const mst_character& row) { return row.piece_kind == 0; });
  // A stable sort keeps the order by grade and id inside each `piece_kind`.
  std::ranges::stable_sort(puzzleDatas, {}, &mst_character::piece_kind);
}

void muCharacter::LoadSelectInfo() {
  const UserInfoManager& user = *UserInfoManager::Instance();
  const mst_character row = CharacterOrStandIn(user.SelectCharMIDX);
  // When the selected character isn't among the user's, the panel shows it at level 1. `CopyOf` is
  // used because the pointer may not outlive the next reply.
  const char_info owned = CopyOf(user.SearchCharInfoFromIDX(user.SelectCharIDX)).value_or(char_info{.lv = 1});

  // May be null when there is no model, so each later use tests it. The texts below are filled in
  // either way.
  instanceChar = ShowCharacterModel(user.SelectCharMIDX, 0, *selectCharRoot);
  selectNameLB->text = StringLocalUtil::MIDXToName(user.SelectCharMIDX);
  selectStar->SetGrade(row.grade);
  selectLVLB->text = StringLocalUtil::LevelNMaxToString(owned.lv, row.lv_max);
  ShowExperience(*selectExp, *selectExpLB, ExperienceGauge(row, owned));
  selectBonusLB->text = TitledBonus(row, &owned);
  selectSkillLB->text = StringLocalUtil::SkillInfo(row, &owned);

  // Stores the new index and hands back the old one. Going from 12 to 15 plays "joy"; loading 15
  // again doesn't.
  const int before = std::exchange(cachedSelectCharIdx, user.SelectCharIDX);
  if (instanceChar && before > 0 && before != cachedSelectCharIdx) instanceChar->PlayAnimation("joy", /*loop=*/false);
  ShowDescriptionFromStart(*descScrollBar);
  // Puts the next random gesture off by the full three seconds, so that it doesn't cut into "joy"
  // at once.
  nextAnimationTime = Time::Now() + kGestureSeconds;
}

void muCharacter::OnFrame() {
  if (!instanceChar || Time::Now() < nextAnimationTime) return;
  // Counts from now rather than from the missed time, so a long pause is followed by one gesture
  // and not by a burst.
  nextAnimationTime = Time::Now() + kGestureSeconds;
  Util::SkeletonRandomAnimationPlay(*instanceChar);
}

// Marks the tab and returns the click handler for its cards. The callers use it as an argument, so
// `uiState` is already set when the list is filled. The cast throws if a list holds anything but
// `CharacterItem`.
std::function<void(IListItem&)> muCharacter::SelectTab(TabType tab) {
  uiState = tab;
  myTab_->SetTabOn(tab == TabType::MY);
  bookTab_->SetTabOn(tab == TabType::BOOK);
  puzzleTab_->SetTabOn(tab == TabType::PUZZLE);
  return Guarded([this](IListItem& card) { OnClickItem(dynamic_cast<CharacterItem&>(card)); });
}

void muCharacter::OnClickMyList(bool state) {
  if (!state) return;
  // A reference, so the sort reorders the user's own list and not a copy. The order is grade
  // downwards, then `char_midx`, then level upwards: of two equal characters, level 3 stands
  // before level 8.
  std::vector<char_info>& owned = CurrentUser().characterInfo.characterInfos;
  std::ranges::stable_sort(owned, {}, [](const char_info& character) {
    const std::optional<mst_character> row = DataManager::Getmst_character(character.char_midx);
    return std::tuple(-(row ? *row : CharacterOrStandIn(character.char_midx)).grade, character.char_midx, character.lv);
  });
  characterScrollViewControl->SetCharacterData(owned, SelectTab(TabType::MY));
}

void muCharacter::OnClickBookList(bool state) {
  if (state) characterScrollViewControl->SetCharacterData(sortBookDatas, SelectTab(TabType::BOOK));
}

void muCharacter::OnClickPuzzleList(bool state) {
  if (state) characterScrollViewControl->SetCharacterPuzzleData(puzzleDatas, SelectTab(TabType::PUZZLE));
}

void muCharacter::OnClickItem(CharacterItem& card) {
  if (uiState == TabType::PUZZLE) {
    Screens().OpenSubUI(eOutGameSubUIType::SU_CharacterPuzzle,
                        std::make_shared<CharacterPuzzleUIData>(card.CharacterMIDX));
  } else if (card.CharData && card.CharData->skill1_time >= 0 && card.SkillComplete()) {
    RequestHarvest(card);
  } else {
    const auto option = std::make_shared<popCharInfo::popCharInfoData>(*card.TableData, card.CharData,
                                                                       Guarded([this] { OnCharacterChosen(); }));
    // The callback holds the card by reference, so it is guarded by the card and not by this
    // screen.
    Screens().OpenSubUI(eOutGameSubUIType::SU_CharInfo, option)->onClosed_ =
        card.Guarded([&card] { card.UpdateNewMark(); });
  }
}

void muCharacter::RequestHarvest(CharacterItem& card) {
  if (!card.TableData || !card.TableSkillData) return;
  // The list may have dropped the card or given it to another character before the reply arrives.
  // The card is therefore held as a `Ref` and its index compared before it plays the harvest. The
  // rows are copied, so the reply is stored whatever became of the card.
  const auto onReply = [shown = Ref<CharacterItem>(&card), character = *card.TableData, skill = *card.TableSkillData,
                        idx = card.CharacterIDX](const cs_char_skill_get_c& reply) {
    if (shown && shown->CharacterIDX == idx) shown->Harvest();
    StoreHarvest(reply, character, skill, idx);
  };
  WWWRequest::Requestchar_skill_get(DelegateSet<cs_char_skill_get_c>::ErrorNDataDel(onReply), card.CharacterIDX);
}

void muCharacter::OnCharacterChosen() {
  OnClickTab();
  LoadSelectInfo();
  // Has to follow `LoadSelectInfo`, which replaces `instanceChar`; the sound is then that of the
  // newly chosen character.
  if (instanceChar) Util::SkeletonRandomSoundPlay(*instanceChar);
}

void muCharacter::OnClickSelectedCharacter() { popCharInfo::OpenForChosenCharacter(ConfirmBtnType::Max); }

void muCharacter::OnClickCharacterGacha() { Screens().OpenMainUI(eOutGameMainUIType::MU_CharGacha); }

}  // namespace Tumbleroo::OutGame
