/*
 * Sets up the network managers and user data with a recorder in place of the screens. Server flows
 * leave their popup and its actions in the recorder, where a test waits for them and answers.
 */
#include "support/network_test.h"

#include "engine/scene/templates.h"
#include "protocol/www_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace test_support {

using namespace Tumbleroo::OutGame;

void RecordedPrompts::ShowOnTitle(const std::string& text, Action onOk, Action onCancel) {
  popup = text;
  onClose_ = std::move(onOk);
  onDecline_ = std::move(onCancel);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a copy, since the answer clears the member it comes from.
void RecordedPrompts::Answer(Action action) {
  ASSERT_TRUE(popup) << "no popup is open";
  // The popup is closed before the action runs, because the action may open the next one, which
  // must not be wiped.
  popup.reset();
  onClose_ = onDecline_ = nullptr;
  if (action) action();
}

void NetworkTest::StartManagers() {
  // These tests provoke errors by the dozen.
  engine::Log::SetLevel(engine::Log::Level::Off);
  auto recorder = std::make_unique<RecordedPrompts>();
  // `Prompts` takes ownership below, so this pointer only observes the recorder.
  prompts = recorder.get();
  Prompts::Replace(std::move(recorder));
  engine::Templates::Instantiate("managers/network_managers");
  UserInfoManager::Instance()->InitUserinfo();
}

void NetworkTest::Settle() {
  EXPECT_TRUE(RunUntil([this] { return WWWManager::Instance()->IsIdle() || prompts->popup; }));
}

void NetworkTest::RunUntilPopup() {
  EXPECT_TRUE(RunUntil([this] { return prompts->popup.has_value(); }));
}

}  // namespace test_support
