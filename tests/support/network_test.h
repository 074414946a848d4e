#pragma once

#include <optional>
#include <string>
#include <vector>

#include "protocol/prompts.h"
#include "support/engine_test.h"

namespace test_support {

/// Stands in for the screens: notes what the server flows show, and lets a test answer it.
struct RecordedPrompts : Tumbleroo::OutGame::Prompts {
  /// Closes the open popup with its only or its confirming button; with the other one.
  void Close() { Answer(onClose_); }
  void Decline() { Answer(onDecline_); }

  void ShowBusy(bool value) override { busy = value; }
  void ShowMessage(const std::string& text) override { popup = text; }
  void SetCloseAction(Action action) override { onClose_ = std::move(action); }
  void Ask(const std::string& question, const std::string&, const std::string&, Action onYes, Action onNo) override {
    ShowOnTitle(question, std::move(onYes), std::move(onNo));
  }
  void OpenShop(Shop shop) override { outcomes.push_back(std::array{"gold", "rubies", "hearts"}[std::size_t(shop)]); }
  void ShowGift(const Tumbleroo::OutGame::mail_box_info& mail) override { popup = "gift " + std::to_string(mail.seq); }
  void ShowOnTitle(const std::string& text, Action onOk, Action onCancel) override;
  void ShowNoticeOnTitle(const Tumbleroo::OutGame::notice_list& notice, Action onClosed) override {
    ShowOnTitle(notice.msg, std::move(onClosed), nullptr);
  }
  void Quit() override { outcomes.push_back("quit"); }
  void Restart() override { outcomes.push_back("restart"); }

  bool busy = false;
  /// The text of the open popup. With no string table loaded, a key's text is the key.
  std::optional<std::string> popup;
  /// "quit", "restart" and the shops that were opened, in order.
  std::vector<std::string> outcomes;

 private:
  void Answer(Action action);

  Action onClose_, onDecline_;
};

/// An engine with the request queue, the network manager and the user data, but no screens and no strings.
class NetworkTest : public EngineTest {
 protected:
  NetworkTest() { StartManagers(); }

  /// Once after each `Restart`.
  void StartManagers();
  /// Runs until no request is queued or in flight, or until a popup opens.
  void Settle();
  void RunUntilPopup();

  RecordedPrompts* prompts = nullptr;
};

}  // namespace test_support
