/*
 * Presents one row of a tutorial step. Init starts the talk box sliding in, lifts a copy of the
 * button that the row points at, and then places the marks, which need that copy to exist. Talk
 * runs on as a routine and locks the step while the box moves; typing follows, and a tap on the
 * dialogue completes it. Taps on the copy and on the tap area both end in
 * OnClickCopiedTutorialButton, which asks the manager to go on. OnStepEnd locks the step for good
 * and shows the hidden original again.
 */
#include "screens/tutorial/tutorial_step.h"

#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "foundation/text/string_local_util.h"
#include "foundation/util.h"
#include "screens/outgame_ui_manager.h"
#include "screens/tutorial/outgame_tutorial_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/village/restorable_building.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr double kSecondsPerCharacter = 0.02;

/// From "(120,-340)". Any other text, such as "None", gives no position.
std::optional<Vec2> ParsePosition(const std::string& text) {
  // The example becomes "120,-340" and then the parts "120" and "-340". Empty parts are dropped,
  // so "120," has one part left and gives no position. Parts after the second are ignored.
  std::vector<std::string> parts = Split(ReplaceAll(ReplaceAll(text, "(", ""), ")", ""), ',');
  std::erase(parts, "");
  if (parts.size() < 2) return std::nullopt;
  const std::optional<int> x = ParseInt(Trim(parts[0])), y = ParseInt(Trim(parts[1]));
  return x && y ? std::optional(Vec2(*x, *y)) : std::nullopt;
}

/// Where the letter that starts at `at` ends. A markup tag counts as one, so that half of it is never shown.
size_t EndOfLetter(const std::string& text, size_t at) {
  // In "[b]Hi" the letter at 0 ends at 3, just past the bracket. A '[' that is never closed counts
  // as a plain letter.
  if (const size_t close = text.find(']', at); text[at] == '[' && close != text.npos) return close + 1;
  // In UTF-8 the bytes after a letter's first have 10 as their top bits. A letter of three bytes
  // that starts at 0 therefore ends at 3, and the text is never cut inside one. The result is
  // always past `at`, so the typing loop moves on.
  const auto isContinuation = [](char byte) { return (byte & 0xc0) == 0x80; };
  return std::find_if_not(text.begin() + static_cast<long>(at) + 1, text.end(), isContinuation) - text.begin();
}

// These two are found by the state of the village, not by a uTutorialButton marker, and their
// original stays visible under the copy.
bool IsBuilding(eTutoBTNInfo type) {
  return type == eTutoBTNInfo::First_Building || type == eTutoBTNInfo::NeedScore_Building;
}

}  // namespace

REGISTER_COMPONENT(uTutorialButton, FIELDS(buttonType_));

REGISTER_COMPONENT(uTutorialStep,
                   FIELDS(screenDim_, skipButton_, dialogueRootList_, dialogueText_, touchMarkList_, buttonGuideMark_,
                          arrowMark_, btnRoot_, inputBlocker_, dialogueCollider_, dialogueStartPos_Bottom_,
                          dialogueEndtPos_Bottom_, dialogueStartPos_Center_, dialogueEndPos_Center_,
                          dialogueMoveDuration_, dialogueMoveCurve_),
                   OPERATIONS(OnClickSkipButton, OnClickInputBlocker, OnClickDialogueSkipButton));

void uTutorialStep::Init(const tutorial_step& row) {
  stepTableInfo_ = row;
  object().name = Format("TutorialStep_{0}-{1}", row.tuto_id, row.Step);
  // At time scale 0 only what runs on real time goes on, so the slide and the typing below both
  // use real time.
  if (row.Pause == eFact::True) Time::SetScale(0);
  screenDim_->SetActive(row.ScenesDimCheck == eFact::True);
  skipButton_->SetActive(false);
  CheckDialog();
  CheckGameButton();
  CheckButtonGuideMark();
  CheckArrowMark();
}

void uTutorialStep::CheckDialog() {
  const eTutoTalkType type = stepTableInfo_.talk_type;
  dialogueCollider_->SetActive(false);
  for (const Ref<Object>& box : dialogueRootList_) box->SetActive(false);
  // Type 1 uses box 0. A type of 0 gives -1 and shows no box, as does a type beyond the list.
  // Boxes and labels share the index, so each box needs its label at the same place.
  const int index = static_cast<int>(type) - 1;
  if (index < 0 || index >= std::ssize(dialogueRootList_)) return;
  destDialogueTextLabel_ = dialogueText_[index];
  StartRoutine(
      Talk(dialogueRootList_[index].get(), type == eTutoTalkType::Bottom_Side || type == eTutoTalkType::Bottom_Front));
}

// Slides the box in under a lock, so that no tap ends the step before its words have begun. The
// lock goes once typing has started; from then on a tap on the dialogue can complete the text.
Routine uTutorialStep::Talk(Object* box, bool atBottom) {
  const Vec2 place = atBottom ? dialogueEndtPos_Bottom_ : dialogueEndPos_Center_;
  box->SetActive(true);
  SetLocked(true);
  co_await Util::Co_StartChangeWorldPos(
      *box, atBottom ? dialogueStartPos_Bottom_ : dialogueStartPos_Center_, place, dialogueMoveDuration_,
      [this](float t) { return dialogueMoveCurve_.Evaluate(t); },
      /*isRealTime=*/true);
  // The tap area for the dialogue is moved to where the box comes to rest; Type switches it on.
  dialogueCollider_->SetWorldPosition(place);
  coDialgueTextEffect_ = StartRoutine(Type());
  SetLocked(false);
}

// The string table writes a line break as a backslash and an n, which become a real one here.
std::string uTutorialStep::DialogueText() const {
  return ReplaceAll(StringLocalUtil::GetStrTable(stepTableInfo_.dialogue_id), "\\n", "\n");
}

Routine uTutorialStep::Type() {
  const std::string text = DialogueText();
  dialogueCollider_->SetActive(true);
  // The first pass shows nothing. "Hi" goes through "" and "H", each for 0.02 s, and the call
  // after the loop sets the whole text. A markup tag costs one wait, like a letter.
  for (size_t shown = 0; shown < text.size(); shown = EndOfLetter(text, shown)) {
    destDialogueTextLabel_->text = text.substr(0, shown);
    co_await RealSeconds(kSecondsPerCharacter);
  }
  SkipDialogueTextEffect();
}

// Serves both a tap and the natural end of typing, so the two leave the same state: full text, and
// no dialogue collider over the step. The label is null when the row has no talk.
void uTutorialStep::SkipDialogueTextEffect() {
  coDialgueTextEffect_.Stop();
  if (destDialogueTextLabel_) destDialogueTextLabel_->text = DialogueText();
  dialogueCollider_->SetActive(false);
}

// The flag guards the handlers of this class; the collider guards the actions that the copy
// brought from its screen.
void uTutorialStep::SetLocked(bool locked) {
  isLockButton_ = locked;
  // Otherwise the button would act although the step does not end.
  if (liveButton_) liveButton_->SetEnabled(!locked);
}

// CanBeEnded reads the tap area's state, so for a step without a live button this decides whether
// the player can end it.
void uTutorialStep::SetTapAnywhere(bool enable) {
  inputBlocker_->SetActive(enable);
  for (const Ref<Object>& mark : touchMarkList_) mark->SetActive(enable);
}

Object* uTutorialStep::FindTarget() const {
  const eTutoBTNInfo type = stepTableInfo_.BTNInfo;
  if (type == eTutoBTNInfo::None) return nullptr;
  if (!IsBuilding(type)) {
    // The first marker of the wanted type wins when several screens have one.
    const auto markers = Screens().object().GetAllInChildren<uTutorialButton>();
    const auto marker = std::ranges::find(markers, type, &uTutorialButton::ButtonType);
    return marker != markers.end() ? &(*marker)->object() : nullptr;
  }
  const VillageRestoreInfo& village = CurrentUser().villageRestoreInfo_;
  for (const uRestorableMapBuilding* building : Screens().object().GetAllInChildren<uRestorableMapBuilding>()) {
    const int id = building->TableId_();
    const VillageRestoreInfo::Earned earned = village.GetAlreadyGotGoldMedalAndResource(id);
    // For First_Building either kind of reward is enough: 0 medals and 3 resources give 3 > 0.
    // Otherwise the first building that still needs a gold medal is taken.
    if (type == eTutoBTNInfo::First_Building ? earned.goldMedals + earned.resources > 0 : village.IsNeedGoldMedal(id))
      return &building->object();
  }
  return nullptr;
}

Object& uTutorialStep::Lift(const Object& target) {
  // Made under a hidden root, so that nothing places it by its new parent before that is switched off.
  btnRoot_->SetActive(false);
  Object& copy = target.Clone(btnRoot_.get());
  // Either of these would go on placing the copy by its new parent and undo the position set
  // below.
  if (auto* pin = copy.Get<PinToParent>()) pin->SetEnabled(false);
  if (auto* anchor = copy.Get<Anchor>()) anchor->SetEnabled(false);
  copy.SetActive(true);
  btnRoot_->SetActive(true);
  // The copy first takes the target's place on the screen. A position in the row then replaces it,
  // so this order must stay; text that does not parse keeps the target's place.
  copy.SetWorldPosition(target.WorldPosition());
  copy.position = ParsePosition(stepTableInfo_.BTN_Position).value_or(copy.position);
  // The copy's panels get 3001, 3002 and so on, in the order they are found, which puts them above
  // the tutorial's own layer.
  for (int order = TUTORIAL_UI_ROOT_SORT_ORDER; Panel * panel : copy.GetAllInChildren<Panel>())
    panel->sortingOrder = ++order;
  return copy;
}

void uTutorialStep::CheckGameButton() {
  SetTapAnywhere(stepTableInfo_.ScreenTouchSkip == eFact::True);
  Object* target = FindTarget();
  if (!target) return;
  Object& copy = Lift(*target);
  // A building may have no marker of its own, so one is added to its copy.
  copiedButton_ = &copy.GetOrAdd<uTutorialButton>();
  copiedButton_->SetButtonType(stepTableInfo_.BTNInfo);
  // Only an original that was itself switched on is hidden and remembered. OnStepEnd thus never
  // shows a button that its screen had switched off.
  if (!IsBuilding(stepTableInfo_.BTNInfo) && target->IsActiveSelf()) {
    originButton_ = target->Get<uTutorialButton>();
    target->SetActive(false);
  }

  const std::vector<Collider*> colliders = copy.GetAllInChildren<Collider>();
  // All colliders go off first, so that at most the first one takes taps. With BTNunactive the
  // copy is only for show, and the step needs the tap area to end.
  for (Collider* collider : colliders) collider->SetEnabled(false);
  if (colliders.empty() || stepTableInfo_.BTNunactive == eFact::True) return;
  liveButton_ = colliders.front();
  // The box may still be sliding in; SetLocked then enables the collider when the slide is over.
  liveButton_->SetEnabled(!isLockButton_);
  Button& button = liveButton_->object().GetOrAdd<Button>();
  button.isEnabled = true;
  button.onClick.AddOnce(this, [this] { OnClickCopiedTutorialButton(); });
}

void uTutorialStep::CheckButtonGuideMark() {
  const tutorial_step& row = stepTableInfo_;
  buttonGuideMark_->SetActive(row.BTNGuide == eFact::True && copiedButton_);
  if (copiedButton_) return buttonGuideMark_->SetWorldPosition(copiedButton_->object().WorldPosition());
  // A missing button is only worth a warning when the row wants a guide mark on it.
  if (row.BTNGuide != eFact::True) return;
  Log::Warning("copiedButton_ is null : {0} 타입 버튼이 씬에 세팅되어있지 않음, tutorial id : {1}, step : {2}",
               row.BTNInfo, row.tuto_id, row.Step);
}

// The text alone decides whether there is an arrow: "None" does not parse, and hides it.
void uTutorialStep::CheckArrowMark() {
  const std::optional<Vec2> place = ParsePosition(stepTableInfo_.arrow_position);
  arrowMark_->SetActive(place.has_value());
  arrowMark_->position = place.value_or(Vec2());
}

// A tap on the input blocker comes here too, so tapping anywhere does the same as tapping the
// copy.
void uTutorialStep::OnClickSkipButton() {
  if (isLockButton_) return;
  // A live button acts, and ends the step itself.
  liveButton_ ? Pointer::SendClick(liveButton_->object()) : OnClickCopiedTutorialButton();
}

void uTutorialStep::OnClickCopiedTutorialButton() {
  if (!isLockButton_) OutGameTutorialManager::Instance()->ProcessNextStep();
}

void uTutorialStep::OnClickDialogueSkipButton() {
  if (!isLockButton_) SkipDialogueTextEffect();
}

void uTutorialStep::OnStepEnd() {
  // Locked so that a late tap cannot ask the manager for the next step a second time.
  isLockButton_ = true;
  if (originButton_) originButton_->object().SetActive(true);
}

}  // namespace Tumbleroo::OutGame
