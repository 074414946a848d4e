/*
 * Runs one stage button: its look, its taps and the friends' figures standing on it. SetInfo comes
 * first, because the stage id it sets drives the rest. Friends are picked at random up to a limit,
 * and one figure holds the centre: the player's on the last opened stage, otherwise the first
 * friend's. The centre shows how many others there are; expanding slides them out to its sides,
 * and contracting brings them back and hides them. The small components at the end are mostly bare
 * markers for the map's layout.
 */
#include "worldmap/map_stage_info.h"

#include <numeric>

#include "engine/render/sprite.h"
#include "engine/scene/register.h"
#include "engine/text/label.h"
#include "foundation/resources/resource_manager.h"
#include "masterdata/data_manager.h"
#include "screens/main_menu/mu_main_menu.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map_character.h"
#include "worldmap/map_piece.h"

namespace Tumbleroo::OutGame {
namespace {

using Look = MapStageInfo::Look;

constexpr Color Rgb(float red, float green, float blue) { return {red / 255, green / 255, blue / 255, 1}; }

// Indexed by clear grade, so the order of the rows matters. The bounds check in
// GetClearedStageImage follows the array's size.
constexpr Look kOpenLooks[] = {
    {"stage_on", Rgb(255, 255, 255)},
    {"stage_rank_bronze", Rgb(246, 171, 87)},
    {"stage_rank_silver", Rgb(223, 223, 223)},
    {"stage_rank_gold", Rgb(255, 255, 159)},
};
constexpr Look kLocked{"stage_off", Rgb(230, 204, 103)};
constexpr Look kLockedWithQuest{"stage_quest", Rgb(151, 207, 255)};
constexpr float kNumberFontSize = 21;

/// The player counts among them.
constexpr size_t kMostFiguresOnAStage = 3;
constexpr int kFriendSortingOrder = 48;

// A stage with no figure in the centre has nothing to carry the count, so null is accepted here.
void ShowOtherFriends(uMapCharacter* center, int count) {
  if (!center) return;
  center->SetActiveFriendPictureRoot(count > 0);
  center->TurnOnOtherStageFriendPicture(count);
}

}  // namespace

REGISTER_COMPONENT(MapStageInfo, FIELDS(stagePathRoot, stageNum_, stageBtnImg_), OPERATIONS(OnClickBtn));

void MapStageInfo::SetInfo(MapPiece& parentMapPiece, int indexInChapter) {
  parentMapPiece_ = &parentMapPiece;
  stageIndexInChapter = indexInChapter;
  stageId = MapLayout::StageId(parentMapPiece.GetChapterID(), indexInChapter);
  stageNum_->text = std::to_string(stageId);
  object().name = Format("Stage_{0}", stageId);
}

void MapStageInfo::Init() {
  if (!std::exchange(isInited_, true)) InitStageFriendMapCharacter();
}

int MapStageInfo::ChapterId() {
  // 0 means not yet worked out. The first result is kept, so the first call has to come after
  // SetInfo.
  if (chapterId == 0) chapterId = MapLayout::ChapterOf(stageId);
  return chapterId;
}

void MapStageInfo::UpdateOpenState() {
  // Taps go by this flag, not by the look: UpdateStageImage can show a stage as open while
  // OnClickBtn still ignores it.
  stageOpened_ = CurrentUser().stageInfo_.lastOpenedStageID_ >= stageId;
  UpdateStageImage(stageOpened_);
}

Look MapStageInfo::GetClearedStageImage(int grade) {
  return grade >= 0 && grade < std::ssize(kOpenLooks) ? kOpenLooks[grade] : Look{"", Color()};
}

void MapStageInfo::UpdateStageImage(bool isOpened) {
  if (isOpened) return UpdateStageImage_Cleared(CurrentUser().stageInfo_.GetStageClearGrade(stageId));
  Show(DataManager::GetMST_QUEST_location(stageId).empty() ? kLocked : kLockedWithQuest);
}

void MapStageInfo::Show(const Look& look) {
  stageBtnImg_->sprite = look.sprite;
  stageNum_->color = look.number;
  stageNum_->fontSize = kNumberFontSize;
}

void MapStageInfo::OnClickBtn() {
  if (stageOpened_) muMainMenu::Instance()->OnClickStageBtn(*this);
}

bool MapStageInfo::IsLastOpenedStage() const { return stageId == CurrentUser().stageInfo_.lastOpenedStageID_; }

// Either branch can give null: the main menu may not be there, or no friend's figure was made.
// Callers have to test the result.
uMapCharacter* MapStageInfo::GetCenterCharacter() const {
  if (IsLastOpenedStage()) return muMainMenu::Instance() ? muMainMenu::Instance()->MapCharacter_().get() : nullptr;
  return dicCreatedStageFriendCharacter_.empty() ? nullptr : dicCreatedStageFriendCharacter_.front().get();
}

void MapStageInfo::RemoveFriends() {
  for (const uMapCharacter* figure : std::exchange(dicCreatedStageFriendCharacter_, {})) figure->object().Destroy();
  dicResultStageFriendInfo_.clear();
  // The list is already empty here, so away from the player's stage there is no centre; only the
  // player's own figure can still need its count cleared.
  ShowOtherFriends(GetCenterCharacter(), 0);
}

void MapStageInfo::InitStageFriendMapCharacter() {
  if (!LumioPlatform::PlatformManager::Instance().IsSocialAccountType()) return;
  RemoveFriends();
  const GameFriendInfo::Friends friends = CurrentUser().GameFriendInfo.GetStageFriends(stageId);
  if (friends.empty()) return;
  // Both ends of a walk that is still to come are kept free.
  const UserStageInfo& stages = CurrentUser().stageInfo_;
  const int standing = stages.CharStandingStageID();
  const bool withPlayer = IsLastOpenedStage();
  // With the player standing on 14 and 15 just opened, both 14 and 15 stay without friends, while
  // other stages still get theirs.
  if (standing < stages.lastOpenedStageID_ && (withPlayer || stageId == standing)) return;

  std::vector<int> picks(friends.size());
  std::iota(picks.begin(), picks.end(), 0);
  Random::Shuffle(picks);
  // Three friends at most, or two where the player takes a place. The picks are positions in the
  // friends list, and they become the keys of the result map.
  picks.resize(std::min(picks.size(), kMostFiguresOnAStage - (withPlayer ? 1 : 0)));
  Log::Info("Map Friend Count{0}", picks.size());
  for (const int pick : picks) {
    dicResultStageFriendInfo_[pick] = friends[pick];
    // A picked friend without a character stays in the result map but gets no figure, and nobody
    // is drawn in their place.
    if (friends[pick]->char_midx > 0) CreateFriendCharacter(*friends[pick], pick == picks.front() && !withPlayer);
  }
  const int created = static_cast<int>(dicCreatedStageFriendCharacter_.size());
  // The count leaves out the centre. Two figures beside the player give 2, and three without the
  // player also give 2. No figures at all would give -1, but then the centre is null and the call
  // does nothing.
  ShowOtherFriends(GetCenterCharacter(), withPlayer ? created : created - 1);
}

void MapStageInfo::CreateFriendCharacter(const friend_list& info, bool visible) {
  auto* figure = ResourceManager::Instance->InstantiateMapCharacter<uMapCharacter>();
  // A figure that cannot be made leaves no entry, so the list's size is the number of figures that
  // exist.
  if (!figure) return;
  figure->object().name =
      Format("MapCharacter(Friend), name:{0}, uid:{1}, fbid:{2}", info.fb_name, info.f_uidx, info.f_playerid);
  dicCreatedStageFriendCharacter_.push_back(figure);
  figure->Init(info.f_uidx, info.char_midx, info.f_idpid, info.fb_pic_url, kFriendSortingOrder);
  figure->TeleporToStage(*this, Random::Range(0, 2) == 0 ? -1 : 1);
  figure->InitAndStartDialogue();
  figure->object().SetActive(visible);
}

void MapStageInfo::ExpandStageFriend() {
  uMapCharacter* center = GetCenterCharacter();
  if (!center || dicCreatedStageFriendCharacter_.empty()) return;
  center->SetActiveFriendPictureRoot(false);
  int side = 0;
  for (uMapCharacter* figure : dicCreatedStageFriendCharacter_) {
    // The counter moves on only for figures that are sent out, so the first of them gets position
    // 0 whether the centre is the player or a friend.
    if (figure != center) figure->SlideToPos(center->GetFriendCharExpandPos(side++));
  }
}

void MapStageInfo::ContractStageFriend() {
  uMapCharacter* center = GetCenterCharacter();
  if (!center || dicCreatedStageFriendCharacter_.empty()) return;
  center->SetActiveFriendPictureRoot(true);
  for (uMapCharacter* figure : dicCreatedStageFriendCharacter_) {
    if (figure == center) continue;
    // Hiding waits for the arrival, so that the way back is seen. The centre is skipped and stays
    // visible.
    figure->SlideToPos(center->object().position, [](uMapCharacter& arrived) { arrived.object().SetActive(false); });
  }
}

REGISTER_COMPONENT(StageAttachment);
REGISTER_COMPONENT(uStagePathObject);
REGISTER_COMPONENT(uStageQuestNPCPosition);
REGISTER_COMPONENT(uStagePath, FIELDS(stagePathObjectList));
REGISTER_COMPONENT(uStageList);
REGISTER_COMPONENT(uStageMissionDetailSlot, FIELDS(icon_, count_));

void uStageMissionDetailSlot::SetMissionInfo(int blockType, int count) {
  icon_->sprite = GetBlockSpriteName(blockType);
  count_->object().SetActive(count > 0);
  if (count > 0) count_->text = Format("{0:N0}", count);
}

}  // namespace Tumbleroo::OutGame
