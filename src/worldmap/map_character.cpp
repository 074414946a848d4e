/*
 * Places a player's figure on a stage button, walks it to another, and lets it talk in a bubble. A
 * walk is stored by StartMove, begun by MoveNow after the delay, advanced in OnLateFrame and
 * closed by EndMove, which hands control back through the end callback. The talk is a separate
 * routine that picks from a list of texts; that list depends on the figure, its owner and the
 * stage it stands on, so these must be set before the list is built. The owner's picture arrives
 * later and is polled for every frame.
 */
#include "worldmap/map_character.h"

#include "engine/render/sprite.h"
#include "engine/scene/register.h"
#include "engine/text/label.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map.h"
#include "worldmap/map_stage_info.h"
#include "worldmap/stage_effects.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr const char* kNoPictureYet = "Not Yet Pic Url";
constexpr float kSlideSeconds = 0.15f;

constexpr int kCharacterLines = 5, kOwnLines = 6, kRivalLines = 3;
// In seconds.
constexpr int kLongestFirstSilence = 14, kShortestPause = 4, kLongestPause = 7, kBreath = 2, kLineShown = 1;

/// A figure talks only to a player who sees the map: under a dialogue or a popup its bubble would stand out of place.
bool IsMapUncovered() {
  const auto screens = OutGameUIManager::Instance();
  return !screens || (!screens->CurSubUI_ && !screens->CurPopUpUI_);
}

}  // namespace

REGISTER_COMPONENT(uMapCharacterPicture);
REGISTER_COMPONENT(uMapCharacter,
                   FIELDS(transCharDir_, transCharPos_, duration_, speedCurve_, charSkeletonRoot_, userPic_,
                          stageFriendSidePosList_, otherStageFriendPictureList_, friendPicutreRoot_, dialogueRoot_,
                          dialogueLabel_),
                   OPERATIONS(OnClickPlayerPicture));

void uMapCharacter::Init(int ownerPlayerUniqueID, int characterID, const std::string& idpid, const std::string& picurl,
                         int sortingOrder) {
  // Nothing has changed at this point, so a figure that was never set up stays uninitialised and
  // OnActivate starts no talk for it.
  if (characterID < 1) return;
  ownerPlayerUniqueID_ = ownerPlayerUniqueID;
  sortingOrder_ = sortingOrder;
  // The sorting order has to be stored before this call, which passes it on to the new skeleton.
  RefreshCharacter(characterID);
  cachedIdpID = idpid;
  isInit_ = true;

  ResourceManager& resources = *ResourceManager::Instance;
  userPic_->sprite = resources.LoadDefaultPicture();
  IsWWWImageEnd = picurl.empty() || picurl == kNoPictureYet;
  if (IsWWWImageEnd) return;
  resources.WWWPicture(idpid, picurl);
  // A picture that is already there is taken at once. Otherwise the default one stays and OnFrame
  // asks again until this yields true.
  IsWWWImageEnd = resources.GetWWWPicture(idpid, userPic_->sprite);
}

void uMapCharacter::RefreshCharacter(int characterID) {
  // The same id again keeps the present skeleton and merely shows it; another id destroys the old
  // one first.
  if (std::exchange(curCreatedCharID_, characterID) != characterID) {
    if (charSkeletonObj_) charSkeletonObj_->Destroy();
    charSkeletonObj_ =
        ResourceManager::Instance->InstantiateNPCSkeleton(characterID, *charSkeletonRoot_, sortingOrder_);
  }
  if (charSkeletonObj_) charSkeletonObj_->SetActive(true);
}

void uMapCharacter::SetPicTexcture(const Image& texture) { userPic_->sprite = texture; }

void uMapCharacter::OnActivate() {
  // A routine does not go on while its object is hidden, so the talk starts afresh each time the
  // figure is shown.
  if (isInit_) StartDialogue();
  enableStateChange(true);
}

void uMapCharacter::OnFrame() {
  if (!IsWWWImageEnd) IsWWWImageEnd = ResourceManager::Instance->GetWWWPicture(cachedIdpID, userPic_->sprite);
}

void uMapCharacter::OnClickPlayerPicture() {
  if (standingStageInfo_) muMainMenu::Instance()->OnClickPlayerPicture(*standingStageInfo_, *this);
}

void uMapCharacter::TeleporToStage(MapStageInfo& stageInfo, float lookDir) {
  standingStageInfo_ = &stageInfo;
  transCharPos_->SetParent(&stageInfo.object());
  transCharPos_->position = {};
  transCharPos_->scale = Vec2(1);
  UpdateLookDirection(lookDir);
}

void uMapCharacter::TeleportToStage_ByStageId(int goalStageId) {
  const Map& map = *Map::Instance();
  MapStageInfo* goal = map.GetMapStageObject(goalStageId);
  if (!goal) return Log::Warning("The map does not show stage {0}", goalStageId);
  float lookDir = 0;
  if (const MapStageInfo* next = map.GetMapStageObject(goalStageId + 1)) {
    // With the goal at x 100 and the next stage at x 40 this gives -60, so the figure looks left.
    // When the next stage is not shown, the way from the previous one decides, and with neither
    // the facing stays.
    lookDir = next->object().position.x - goal->object().position.x;
  } else if (const MapStageInfo* previous = map.GetMapStageObject(goalStageId - 1)) {
    lookDir = goal->object().position.x - previous->object().position.x;
  }
  TeleporToStage(*goal, lookDir);
}

void uMapCharacter::UpdateLookDirection(float lookDir) {
  if (lookDir != 0) transCharDir_->scale.x = lookDir > 0 ? 1 : -1;
}

void uMapCharacter::StartMove(MapStageInfo& pathOwner, Object& start, Object& end, float delay, EventMove onMove,
                              std::function<void()> onMoveEnd) {
  mapStageInfoToNext_ = &pathOwner;
  curPlayedStage_ = &start;
  lastOpenedStage_ = &end;
  onMove_ = std::move(onMove);
  onMoveEnd_ = std::move(onMoveEnd);
  // Drops the delayed start of an earlier call, so that two calls in a row begin one walk, with
  // the latest values.
  CancelCalls();
  CallAfter(delay, [this] { MoveNow(); });
}

void uMapCharacter::MoveNow() {
  moving = true;
  startTime_ = Time::Now();
  constexpr float kNoWay = 0.01f;
  // A path with no real length ends at once: the end callback still runs, but the move callback
  // does not.
  if (PathLength(MakeStagePath()) < kNoWay) EndMove();
}

std::vector<Vec2> uMapCharacter::MakeStagePath() const {
  std::vector<Vec2> path{curPlayedStage_->WorldPosition()};
  for (const uStagePathObject* dot : mapStageInfoToNext_->stagePathObjectList) {
    path.push_back(dot->object().WorldPosition());
  }
  path.push_back(lastOpenedStage_->WorldPosition());
  return path;
}

void uMapCharacter::OnLateFrame() {
  if (!moving) return;
  // With the default 0.3 seconds, a frame 0.15 seconds after the start gives 0.5. The clamp makes
  // a late frame land on the end of the time span rather than beyond it.
  const float elapsed = Clamp01(static_cast<float>(Time::Now() - startTime_) / duration_);
  const Vec2 previous = transCharPos_->WorldPosition();
  // The map scrolls under the walker, so the path is measured anew every frame.
  const Vec2 current = PointOnPath(MakeStagePath(), speedCurve_.Evaluate(elapsed));
  transCharPos_->SetWorldPosition(current);
  if (onMove_) onMove_(previous, current);
  UpdateLookDirection(current.x - previous.x);
  if (elapsed >= 1) EndMove();
}

void uMapCharacter::EndMove() {
  Log::Info("MapCharacter Move End");
  moving = false;
  // From here on the figure hangs on the goal and scrolls with it; position zero is the goal's own
  // spot.
  transCharPos_->SetParent(lastOpenedStage_);
  transCharPos_->position = {};
  onMove_ = nullptr;
  // Both callbacks are cleared before the end callback runs, so it can call StartMove for a
  // further walk without losing the new ones.
  if (const auto onEnd = std::exchange(onMoveEnd_, nullptr)) onEnd();
}

void uMapCharacter::SlideToPos(Vec2 toPos, SlideEnd onEnd) {
  object().SetActive(true);
  // A new slide replaces a running one and begins wherever that one had got to. The end callback
  // of the replaced slide is not called.
  slide_.Stop();
  slide_ = StartRoutine(Co_Slide(toPos, std::move(onEnd)));
}

Routine uMapCharacter::Co_Slide(Vec2 toPos, SlideEnd onEnd) {
  co_await EveryFrameFor(
      kSlideSeconds, [this, from = object().position, toPos](float t) { object().position = Lerp(from, toPos, t); });
  object().position = toPos;
  if (onEnd) onEnd(*this);
}

void uMapCharacter::TurnOnOtherStageFriendPicture(int count) {
  for (int i = 0; i < std::ssize(otherStageFriendPictureList_); ++i) {
    otherStageFriendPictureList_[i]->SetActive(i < count);
  }
}

void uMapCharacter::InitAndStartDialogue() {
  InitDialogueTextList();
  StartDialogue();
}

void uMapCharacter::InitDialogueTextList() {
  dialogueTextList_.clear();
  const auto add = [this](const std::string& keyPattern, int count) {
    for (int n = 1; n <= count; ++n) dialogueTextList_.push_back(StringLocalUtil::GetStrTable(Format(keyPattern, n)));
  };
  // The first step leaves the number open: character 7 gives "mur_7_{0}", which then becomes
  // "mur_7_1" to "mur_7_5".
  add("mur_" + std::to_string(curCreatedCharID_) + "_{0}", kCharacterLines);
  if (ownerPlayerUniqueID_ == UserInfoManager::Instance()->uid) return add("mur_me{0:00}", kOwnLines);
  // A friend on stage 12, when the player's last opened stage is 9, has a lead of 3 and gets the
  // "front" lines, 8 texts in all. On an equal stage, or with no stage set, the 5 character lines
  // remain.
  const int lead = standingStageInfo_ ? standingStageInfo_->stageId - CurrentUser().stageInfo_.lastOpenedStageID_ : 0;
  if (lead != 0) add(lead > 0 ? "mur_front{0:00}" : "mur_back{0:00}", kRivalLines);
}

const std::string& uMapCharacter::GetRandomDialogueText() {
  const int previous = preRandomDialogueIndex_;
  // Draws again until the index differs, so no line comes twice running. This needs at least two
  // texts; a list that has been built holds five or more.
  while (preRandomDialogueIndex_ == previous) {
    preRandomDialogueIndex_ = Random::Range(0, static_cast<int>(dialogueTextList_.size()));
  }
  return dialogueTextList_[preRandomDialogueIndex_];
}

void uMapCharacter::StartDialogue() {
  co_dialogue_.Stop();
  if (!dialogueTextList_.empty()) co_dialogue_ = StartRoutine(Co_StartDialogue());
}

Routine uMapCharacter::Co_StartDialogue() {
  // The routine that was stopped before this one may have left its bubble open.
  dialogueRoot_->SetActive(false);
  // Together with the breath below, the first line comes after 2 to 16 seconds of an uncovered
  // map. The pause is drawn once, so a figure keeps its own rhythm while figures differ from one
  // another.
  co_await Seconds(Random::Range(0, kLongestFirstSilence + 1));
  const int pause = Random::Range(kShortestPause, kLongestPause + 1);
  co_await Seconds(kBreath);
  while (true) {
    co_await Until(IsMapUncovered);
    dialogueLabel_->text = GetRandomDialogueText();
    dialogueRoot_->SetActive(true);
    const double end = Time::Now() + kLineShown;
    // A line goes away early when a screen covers the map, and the pause follows in that case too.
    co_await Until([end] { return Time::Now() >= end || !IsMapUncovered(); });
    dialogueRoot_->SetActive(false);
    co_await Seconds(pause);
  }
}

}  // namespace Tumbleroo::OutGame
