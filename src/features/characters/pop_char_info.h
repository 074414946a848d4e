#pragma once

#include <functional>
#include <optional>

#include "screens/framework/open_options.h"

namespace Tumbleroo::OutGame {

/// A character's details.
class popCharInfo : public uOutGameSubUIBase {
 public:
  struct popCharInfoData : OutGameUIOptionBase {
    popCharInfoData(mst_character row, std::optional<char_info> owned, std::function<void()> click,
                    ConfirmBtnType button, std::function<void()> puzzleClosed)
        : tableData(std::move(row)),
          charData(std::move(owned)),
          clickDel(std::move(click)),
          confirmBtnType(button),
          onClosedPuzzlePopup(std::move(puzzleClosed)) {}

    mst_character tableData;
    /// None for a character that is not owned.
    std::optional<char_info> charData;
    std::function<void()> clickDel;
    ConfirmBtnType confirmBtnType;
    std::function<void()> onClosedPuzzlePopup;
  };
};

}  // namespace Tumbleroo::OutGame
