/*
 * Fills in the options that screens and popups are opened with. The constructors take strings and
 * callbacks by value and move them into place, so an option owns what it carries and can outlive
 * its maker. The shorter two-button forms delegate to the longest one, adding default texts on the
 * way.
 */
#include "screens/framework/open_options.h"

#include "engine/base/log.h"
#include "foundation/text/string_local_util.h"

namespace Tumbleroo::OutGame {

popOneBtnData::popOneBtnData(std::string title, std::string message, std::function<void()> confirm,
                             std::string buttonText)
    : _title(std::move(title)),
      _message(std::move(message)),
      _buttonText(std::move(buttonText)),
      _confirmDel(std::move(confirm)) {}

// Both callbacks stay empty in this form, because the constructor it delegates to defaults them to
// null.
popTwoBtnData::popTwoBtnData(std::string message)
    : popTwoBtnData(StringLocalUtil::GetStrTable("popup_title01"), std::move(message)) {}

// The button texts are looked up now, not when the popup opens. The longest form takes its texts
// as they are, without a lookup.
popTwoBtnData::popTwoBtnData(std::string title, std::string message, std::function<void()> confirm,
                             std::function<void()> cancel)
    : popTwoBtnData(std::move(title), std::move(message), std::move(confirm), std::move(cancel),
                    StringLocalUtil::GetStrTable("btn_ok"), StringLocalUtil::GetStrTable("btn_cancel")) {}

popTwoBtnData::popTwoBtnData(std::string title, std::string message, std::function<void()> confirm,
                             std::function<void()> cancel, std::string confirmText, std::string cancelText)
    : _title(std::move(title)),
      _message(std::move(message)),
      _confirmDel(std::move(confirm)),
      _cancelDel(std::move(cancel)),
      _confirmBtnText(std::move(confirmText)),
      _cancelBtnText(std::move(cancelText)) {}

RubyShopData::RubyShopData(ShopTabs tab) {
  // Max is no tab of its own: it is logged, and tabIndex keeps its default of 0.
  if (tab == ShopTabs::Max) {
    Log::Info("Not Use Type Max Type ");
  } else {
    tabIndex = static_cast<int>(tab);
  }
}

// The two callbacks belong to different moments: end goes with the effect, onCloseCharacterGetUI
// with the closing of the screen that presents a completed character.
CharacterPuzzleFXData::CharacterPuzzleFXData(CharacterPuzzleInfo::FxCharPieceData piece, std::function<void()> end,
                                             PuzzleFXType type, std::function<void()> onCloseCharacterGetUI)
    : prevPieceData(std::move(piece)),
      fxEnd(std::move(end)),
      fxType(type),
      onCloseCharacterGetUI_(std::move(onCloseCharacterGetUI)) {}

}  // namespace Tumbleroo::OutGame
