#pragma once

#include <gmock/gmock.h>

#include "engine/base/diagnostics.h"
#include "engine/runtime.h"
#include "engine/scene/scenes.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/text/string_table.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"
#include "support/network_test.h"

namespace Tumbleroo::OutGame {

using testing::ElementsAre;
using testing::IsEmpty;
using Main = eOutGameMainUIType;
using Sub = eOutGameSubUIType;
using Popup = eOutGamePopUpUIType;
using Journal = std::vector<std::string>;

/// Scene "OutgameUI" with the managers and the texts, but no login and no screen open.
class ScreensFixture : public test_support::NetworkTest {
 protected:
  static constexpr double kTransitionSeconds = 0.5;

  ScreensFixture();

  /// Gives the kind a blank screen that writes "open KIND" and "close KIND" into the journal.
  void Blank(Main kind);
  void Blank(Sub kind);
  void Blank(Popup kind);

  std::function<void()> Note(std::string line) {
    return [this, line = std::move(line)] { journal.push_back(line); };
  }
  Journal TakeJournal() { return std::exchange(journal, {}); }
  void Wait() { RunSeconds(kTransitionSeconds); }
  void Back() {
    OutGameUIManager::OnEscapeOutGameUI();
    Wait();
  }
  /// A button or label of the current popup.
  static void Click(std::string_view name);
  static std::string TextOf(std::string_view name);

  Journal journal;
};

}  // namespace Tumbleroo::OutGame
