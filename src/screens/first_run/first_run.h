#pragma once

#include "engine/animation/curve.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "foundation/text/string_key.h"
#include "foundation/widgets/small_widgets.h"
#include "screens/framework/open_options.h"
#include "screens/widgets/flip_books.h"

namespace Tumbleroo {
class UIIntroAnimation;
namespace Game {
class GameCharacterBase;
}
}  // namespace Tumbleroo

// A new player sees the story, picks a character and goes straight into the first stage.
namespace Tumbleroo::OutGame {

class muFirstOpening : public uOutGameMainUIBase {
  COMPONENT(muFirstOpening, uOutGameMainUIBase)

  eOutGameMainUIType GetUIType() const override { return eOutGameMainUIType::MU_FirstOpening; }
  void OnOpened(UIOption option) override;
  /// The story is over; the server has accepted the start of the first stage.
  static void OnEnd();
  static void StageStartEnd();

 private:
  Ref<UIIntroAnimation> introAnimation_;
  Ref<AudioSource> _soundtarget;
};

/// The place of one candidate of the starter pick.
struct CharacterSelectVar {
  /// Shows or hides the marks of the chosen one.
  void SetState(bool on) const;

  Ref<Object> _talkSceneObject, _characterPOS;
  Ref<Label> _talkLB, _characterName;
  Ref<ufxBase> _characterSelectEff;
  Ref<Sprite> _characterSelectSP;
  Ref<uStarControl> _characterStarControl;
  RECORD(CharacterSelectVar, _talkSceneObject, _characterPOS, _talkLB, _characterName, _characterSelectEff,
         _characterSelectSP, _characterStarControl);
};

/// The starter pick, and the greeting that follows it.
class muCharacterSelect : public uOutGameMainUIBase {
  COMPONENT(muCharacterSelect, uOutGameMainUIBase)

  eOutGameMainUIType GetUIType() const override { return eOutGameMainUIType::MU_CharacterSelect; }
  void OnOpened(UIOption option) override;

  void OnClickLeftCharacter() { UpdateSelectIndex(0); }
  void OnClickRightCharacter() { UpdateSelectIndex(1); }
  void OnConfirm();
  /// Completes the greeting, or when it is complete, ends the pick.
  void OnClickNext();
  void OnClickDialogBackGround();

 protected:
  void OnFrame() override;

 private:
  static constexpr int kNone = -1;

  void ShowCandidate(size_t index);
  void UpdateSelectIndex(int index);
  void SetConfirmButton(bool state) const;
  void ShowDialog();

  std::vector<int> TargetCharMidxs{201101, 202101};
  std::vector<StringKey> TalkStringTableIDs{{"char_select02"}, {"char_select03"}};
  std::vector<CharacterSelectVar> _uiVars;
  std::vector<Ref<Game::GameCharacterBase>> _instanceCharList;
  std::shared_ptr<CharacterSelectData> _cachedUIData;
  int _selectIndex = kNone;

  Ref<Button> _confirmButton;
  Ref<Sprite> _confirmBGSP, _confirmCheckSP;
  Ref<Label> _confirmLB;

  Ref<Object> _dialog, _dialogBox, _dialogStartPos, _dialogEndPos;
  /// The guide who greets the new player: he takes the place of the candidate not chosen, who steps aside.
  Ref<Object> _dialogGuide;
  Ref<Label> _dialogLB;
  float _dialogMoveDuration = 0.4f;
  Curve _dialogCurv;
  std::string _dialogFullMessage;
  /// The bytes shown so far, and when the next character is due on the `Time::RealNow` clock.
  size_t _dialogOffset = 0;
  double _nextTime = 0;
  float _delay = 0.025f;
  bool _isLockNextButton = false;
};

}  // namespace Tumbleroo::OutGame
