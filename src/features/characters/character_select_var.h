#pragma once

#include "foundation/widgets/small_widgets.h"
#include "screens/widgets/flip_books.h"

namespace Tumbleroo::OutGame {

/// The parts that present one character of the starter pick.
struct CharacterSelectVar {
  /// Shows it as chosen or not. An effect that is playing is left to finish.
  void SetState(bool on) const {
    _talkSceneObject->SetActive(on);
    _characterSelectSP->object().SetActive(on);
    if (!_characterSelectEff->IsPlay) _characterSelectEff->object().SetActive(on);
  }

  Ref<Object> _talkSceneObject;
  Ref<Label> _talkLB;
  Ref<Object> _characterPOS;
  Ref<ufxBase> _characterSelectEff;
  Ref<Sprite> _characterSelectSP;
  Ref<uStarControl> _characterStarControl;
  Ref<Label> _characterName;
  RECORD(CharacterSelectVar, _talkSceneObject, _talkLB, _characterPOS, _characterSelectEff, _characterSelectSP,
         _characterStarControl, _characterName);
};

}  // namespace Tumbleroo::OutGame
