#pragma once

#include <functional>
#include <memory>
#include <string>

#include "protocol/packets/elements.h"

namespace Tumbleroo::OutGame {

/// Everything that the server flows show to the player or ask of the application. The game's own implementation
/// (screen_prompts.cpp) hands each call to the screens; a test may put its own in place.
class Prompts {
 public:
  using Action = std::function<void()>;
  enum class Shop { Gold, Rubies, Hearts };

  static Prompts& Current();
  /// For the rest of this run.
  static void Replace(std::unique_ptr<Prompts> prompts);

  /// Shows the text of a string key in the one-button popup.
  static void Tell(const std::string& key, Action onClosed = nullptr);
  static void TellAndQuit(const std::string& key);
  static void TellAndRestart(const std::string& key);

  virtual ~Prompts() = default;

  virtual void ShowBusy(bool busy) = 0;
  /// Opens the one-button popup with a text that is ready to be read.
  virtual void ShowMessage(const std::string& text) = 0;
  /// Replaces what happens when the open popup is closed.
  virtual void SetCloseAction(Action action) = 0;
  /// Opens the two-button popup. The three texts are string keys.
  virtual void Ask(const std::string& question, const std::string& yes, const std::string& no, Action onYes,
                   Action onNo) = 0;
  virtual void OpenShop(Shop shop) = 0;
  /// Shows the goods that a mail brings.
  virtual void ShowGift(const mail_box_info& mail) = 0;

  /// The title's own popups. Without `onCancel` there is one button. On any other screen nothing is shown, and a notice
  /// counts as closed at once.
  virtual void ShowOnTitle(const std::string& text, Action onOk, Action onCancel) = 0;
  virtual void ShowNoticeOnTitle(const notice_list& notice, Action onClosed) = 0;

  virtual void Quit() = 0;
  /// Runs the start-up again, with fresh user data.
  virtual void Restart() = 0;

 private:
  static std::unique_ptr<Prompts> MakeScreenPrompts();
  static inline RunLocal<std::unique_ptr<Prompts>> current_;
};

}  // namespace Tumbleroo::OutGame
