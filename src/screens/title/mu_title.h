#pragma once

#include "screens/outgame_ui_manager.h"

namespace Tumbleroo::OutGame {

/// The title screen, as far as the login addresses it. The screen itself is not built yet.
class muTitle : public uOutGameMainUIBase {
 public:
  /// Without `cancel` there is one button.
  void OpenPopup(const std::string& title, const std::string& message, std::function<void()> ok,
                 std::function<void()> cancel = nullptr);
  void OpenPopup(const notice_list& notice, std::function<void()> ok);
};

}  // namespace Tumbleroo::OutGame
