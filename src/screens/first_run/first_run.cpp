/*
 * Takes a new player from the opening story through the choice of a first character into the first
 * stage. muFirstOpening plays the story and then opens muCharacterSelect, handing it a callback
 * that starts the stage. There a tap selects a slot, confirming sends the choice to the server,
 * and the completed request opens a dialog that types itself out. Pressing next on the finished
 * text runs the callback. `_selectIndex` ties the slots, the models and the character ids
 * together, so those lists must keep the same order.
 */
#include "screens/first_run/first_run.h"

#include "engine/animation/tween.h"
#include "engine/base/log.h"
#include "engine/scene/register.h"
#include "engine/text/markup.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/util.h"
#include "protocol/www_request.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/stage/stage_file.h"
#include "screens/figures/story.h"
#include "screens/outgame_ui_manager.h"
#include "startup/loading_manager.h"
#include "startup/outside_services.h"
#include "startup/stage_manager.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kFigureOrder = 101;
constexpr Color kDisabled{0.5f, 0.5f, 0.5f, 1};
constexpr float kStepAsideSeconds = 0.2f;

/// Where the markup symbols that start at `offset` end.
size_t AfterMarkup(std::string_view text, size_t offset) {
  while (offset < text.size() && text[offset] == '[') {
    const size_t close = text.find(']', offset);
    // A bracketed piece counts as a symbol only if ParseMarkup leaves nothing of it to show.
    // Anything else, or a bracket that is never closed, is ordinary text and gets typed.
    if (close == text.npos || !ParseMarkup(text.substr(offset, close + 1 - offset)).empty()) break;
    offset = close + 1;
  }
  return offset;
}

/// Where the UTF-8 character that starts at `offset` ends.
size_t AfterCharacter(std::string_view text, size_t offset) {
  // In UTF-8, the bytes after the first of a character have the top bits 10. A three-byte
  // character at offset 0 therefore ends at 3, and the typed text is never cut inside it.
  const auto isContinuation = [](unsigned char byte) { return (byte & 0xc0) == 0x80; };
  do {
    ++offset;
  } while (offset < text.size() && isContinuation(text[offset]));
  return std::min(offset, text.size());
}

}  // namespace

REGISTER_COMPONENT(muFirstOpening, FIELDS(introAnimation_, _soundtarget));

void muFirstOpening::OnOpened(UIOption option) {
  // With nothing stored the setting reads as 1, so the music plays unless it was switched off with
  // a 0.
  _soundtarget->mute = SaveLocalUtil::GetInt(SaveLocalUtil::UserSettingKeyPostfix_Music_, 1) == 0;
  Base::OnOpened(std::move(option));
  introAnimation_->Init();
  introAnimation_->IntroStart(OnEnd);
  TrackAttributionEvent("first_intro");
  SaveLocalUtil::SaveValue(Format("{0}_createTime", SaveLocalUtil::UID), FormatValue(Time::LocalNow(), ""));
}

void muFirstOpening::OnEnd() {
  const auto pick = std::make_shared<CharacterSelectData>();
  // The selection screen knows nothing of stages; it just calls this when its dialog is done.
  pick->EndCallBack = [] { StageManager::Instance()->StartCurrentStage(StageStartEnd); };
  Screens().OpenMainUI(eOutGameMainUIType::MU_CharacterSelect, pick);
}

void muFirstOpening::StageStartEnd() {
  SoundManager::Instance()->StopBgm();
  Screens().CloseSubUI();
  // The clearing and loading run in the callback of the fade, and the stage file is read ahead
  // before the load of the game is asked for.
  Screens().FadeReloadAssetBundle([] {
    ResourceManager::Instance->ClearAllTexture();
    ScreenLinks::ForgetMapChapters();
    Game::StageFile::ReadAhead(StageManager::Instance()->CurSelectedStageID);
    LoadingManager::InGameLoad();
  });
}

void CharacterSelectVar::SetState(bool on) const {
  _talkSceneObject->SetActive(on);
  _characterSelectSP->object().SetActive(on);
  // While the effect has IsPlay set it keeps its active state, whichever way the slot is switched.
  if (!_characterSelectEff->IsPlay) _characterSelectEff->object().SetActive(on);
}

REGISTER_COMPONENT(muCharacterSelect,
                   FIELDS(TargetCharMidxs, TalkStringTableIDs, _uiVars, _confirmButton, _confirmBGSP, _confirmCheckSP,
                          _confirmLB, _dialog, _dialogBox, _dialogStartPos, _dialogEndPos, _dialogGuide, _dialogLB,
                          _dialogMoveDuration, _dialogCurv, _delay),
                   OPERATIONS(OnClickLeftCharacter, OnClickRightCharacter, OnConfirm, OnClickNext,
                              OnClickDialogBackGround));

void muCharacterSelect::OnOpened(UIOption option) {
  SoundManager::Instance()->PlayBgm("bgm-Intro");
  Base::OnOpened(option);
  _cachedUIData = OptionAs<CharacterSelectData>(option);
  if (!_cachedUIData) return Log::Warning("CharacterSelect UIData Is null");
  // UpdateSelectIndex returns early without the screen's data, so this has to follow the check
  // above.
  UpdateSelectIndex(kNone);
  // Undoes the fade that ShowDialog gives the slot that was not chosen.
  for (const CharacterSelectVar& slot : _uiVars) Tween::Fade(*slot._characterPOS->parent(), 1, 0);
  // The list is emptied as it is walked, so ShowCandidate can fill it again from index 0.
  for (const Game::GameCharacterBase* model : std::exchange(_instanceCharList, {})) {
    if (model) model->object().Destroy();
  }
  for (size_t index = 0; index < TargetCharMidxs.size(); ++index) ShowCandidate(index);
}

void muCharacterSelect::ShowCandidate(size_t index) {
  const int id = TargetCharMidxs[index];
  const CharacterSelectVar& slot = _uiVars.at(index);
  Object* figure = ResourceManager::Instance->InstantiateSpin(id, kFigureOrder, "UI");
  if (figure) {
    figure->SetParent(slot._characterPOS);
    figure->position = {};
    figure->scale = Vec2(1);
  }
  // A missing figure still takes its place as null; otherwise the later models would no longer
  // match their slots.
  _instanceCharList.emplace_back(figure ? figure->Get<Game::GameCharacterBase>() : nullptr);
  slot._characterStarControl->SetTableID(id);
  slot._characterName->text = StringLocalUtil::MIDXToName(id);
  slot._talkLB->text = TalkStringTableIDs.at(index).Text();
}

void muCharacterSelect::UpdateSelectIndex(int index) {
  if (!_cachedUIData) return;
  _selectIndex = index;
  for (int slot = 0; slot < std::ssize(_uiVars); ++slot) _uiVars[slot].SetState(slot == index);
  // Clearing the choice and a slot without a model both skip the animation and sound, but the
  // confirm button is still updated below.
  if (Game::GameCharacterBase* model = index == kNone ? nullptr : _instanceCharList.at(index).get()) {
    model->PlayAnimation("happy", false);
    Util::SkeletonRandomSoundPlay(*model);
  }
  SetConfirmButton(index != kNone);
}

void muCharacterSelect::SetConfirmButton(bool state) const {
  _confirmButton->isEnabled = state;
  _confirmBGSP->color = _confirmCheckSP->color = _confirmLB->color = state ? Color::White() : kDisabled;
}

void muCharacterSelect::OnConfirm() {
  Log::Info("Starter pick: {0}", _selectIndex);
  if (_selectIndex == kNone) return;
  auto callbacks = DelegateSet<cs_char_select_c>::ErrorNDataDel(&UserInfoManager::UpdateCharacterSelect);
  // The dialog waits for the completed request, so it does not open on the tap alone.
  callbacks.SetCompleteDel(Guarded([this] {
    WWWRequest::Requestcheck_e(WWWRequest::FTEType::Select_Chatacter_End);
    CurrentUser().characterInfo.ClearNewCharInfos();
    ShowDialog();
  }));
  WWWRequest::Requestchar_select(callbacks, TargetCharMidxs[_selectIndex]);
}

void muCharacterSelect::ShowDialog() {
  _dialog->SetActive(true);
  // The other slot is 1 minus the chosen one, which holds for exactly two slots; with any other
  // number nobody steps aside and the guide stays where he is.
  if (_uiVars.size() == 2 && _selectIndex != kNone) {
    Object& other = *_uiVars[1 - _selectIndex]._characterPOS->parent();
    Tween::Fade(other, 0, kStepAsideSeconds);
    // Figures face right; on the right he turns to the one chosen.
    _dialogGuide->position.x = other.position.x;
    // Taking the absolute value first keeps a second call from flipping him back.
    _dialogGuide->scale.x = std::abs(_dialogGuide->scale.x) * (other.position.x > 0 ? -1.0f : 1.0f);
  }
  _dialogFullMessage = StringLocalUtil::GetStrTable("tuto_start_101");
  _dialogLB->text.clear();
  _dialogOffset = 0;
  // Zero stands for typing not yet begun: OnFrame then shows the first character at once and
  // counts from that moment.
  _nextTime = 0;
  // Locked before the slide starts, since the end of the slide is what unlocks it. The text is
  // already being typed meanwhile.
  _isLockNextButton = true;
  StartRoutine(Util::Co_StartChangeWorldPos(
      *_dialogBox, _dialogStartPos->WorldPosition(), _dialogEndPos->WorldPosition(), _dialogMoveDuration,
      [this](float t) { return _dialogCurv.Evaluate(t); }, false, [this] { _isLockNextButton = false; }));
}

void muCharacterSelect::OnFrame() {
  if (!_dialog->IsActive()) return;
  // A loop, so that a slow frame catches up: with a `_delay` of 0.05 and a character due 0.12
  // seconds ago, three are added, those due at 0, 0.05 and 0.10.
  while (_dialogOffset < _dialogFullMessage.size() && _nextTime <= Time::RealNow()) {
    if (_dialogLB->markup) _dialogOffset = AfterMarkup(_dialogFullMessage, _dialogOffset);
    _dialogOffset = AfterCharacter(_dialogFullMessage, _dialogOffset);
    // Counts on from the time the character was due, not from now, so late frames do not slow the
    // typing.
    _nextTime = (_nextTime == 0 ? Time::RealNow() : _nextTime) + _delay;
    _dialogLB->text = _dialogFullMessage.substr(0, _dialogOffset);
  }
}

void muCharacterSelect::OnClickNext() {
  if (_isLockNextButton) return;
  // The first press while the text is still running only completes it; the next one moves on.
  if (_dialogLB->text != _dialogFullMessage) return OnClickDialogBackGround();
  if (_cachedUIData && _cachedUIData->EndCallBack) _cachedUIData->EndCallBack();
}

void muCharacterSelect::OnClickDialogBackGround() {
  if (_isLockNextButton || !_dialog->IsActive()) return;
  // The offset has to move to the end as well, or OnFrame would go on typing and put a shorter
  // text back.
  _dialogOffset = _dialogFullMessage.size();
  _dialogLB->text = _dialogFullMessage;
}

}  // namespace Tumbleroo::OutGame
