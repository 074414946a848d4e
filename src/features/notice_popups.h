/*
 * Builds one-button and two-button popups from string-table keys, both under the title stored as
 * "popup_title01".
 */
#pragma once

#include "foundation/text/string_local_util.h"
#include "screens/outgame_ui_manager.h"

/// Popups under the title "Notice".
namespace Tumbleroo::OutGame::NoticePopups {

inline Ref<uOutGamePopUpUIBase> ShowText(const std::string& text) {
  return Screens().SimpleOneBtnPopUp(StringLocalUtil::GetStrTable("popup_title01"), text);
}

// Drops the popup that `ShowText` returns, so a caller that needs its close callback calls
// `ShowText` itself.
inline void Show(std::string_view key) { ShowText(StringLocalUtil::GetStrTable(key)); }

inline void Ask(std::string_view key, std::function<void()> confirm) {
  Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_TwoBtn,
                        std::make_shared<popTwoBtnData>(StringLocalUtil::GetStrTable("popup_title01"),
                                                        StringLocalUtil::GetStrTable(key), std::move(confirm)));
}

}  // namespace Tumbleroo::OutGame::NoticePopups
