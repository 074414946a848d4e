/*
 * Holds the current Prompts, made on first use unless Replace has set one, and builds the
 * one-button notices on top of it.
 */
#include "protocol/prompts.h"

#include "foundation/text/string_local_util.h"

namespace Tumbleroo::OutGame {

Prompts& Prompts::Current() {
  if (!*current_) *current_ = MakeScreenPrompts();
  return **current_;
}

void Prompts::Replace(std::unique_ptr<Prompts> prompts) { *current_ = std::move(prompts); }

void Prompts::Tell(const std::string& key, Action onClosed) {
  Current().ShowMessage(StringLocalUtil::GetStrTable(key));
  // Has to follow ShowMessage, since the action attaches to the popup that is open at that moment.
  if (onClosed) Current().SetCloseAction(std::move(onClosed));
}

void Prompts::TellAndQuit(const std::string& key) {
  Tell(key, [] { Current().Quit(); });
}

void Prompts::TellAndRestart(const std::string& key) {
  Tell(key, [] { Current().Restart(); });
}

}  // namespace Tumbleroo::OutGame
