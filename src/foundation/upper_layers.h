#pragma once

#include <functional>
#include <string>

#include "foundation/prelude.h"

/// The few things that the foundation needs from the layers above it.
namespace Tumbleroo::OutGame::UpperLayers {

/// The base address of the server's bundles, ending in "/".
std::string ServerBundleUrl();
/// Sends a text to the server's diagnostic log.
void ReportDiagnostic(const std::string& text);
/// Opens the title's two-button notice; does nothing on any other screen.
void AskOnTitle(const std::string& message, std::function<void()> ok, std::function<void()> cancel);

int PlayerLanguageIndex();
int PlayerGoodsCount(int goodsType);
/// Whether the player has not looked at that quest yet.
bool IsNewQuest(int questId);

}  // namespace Tumbleroo::OutGame::UpperLayers
