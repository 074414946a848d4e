/*
 * Shows the player what happens to requests. RegistWWWCallback connects the static handlers to the
 * queue's events, which drive the busy indicator and the connection popups. DefaultErrorParsing
 * deals with error codes inside a reply: it shows the message first and then chooses what closing
 * it leads to.
 */
#include "protocol/www_response.h"

#include "engine/base/paths.h"
#include "engine/io/home_folder.h"
#include "engine/scene/register.h"
#include "foundation/text/string_local_util.h"
#include "protocol/client_context.h"
#include "protocol/prompts.h"
#include "protocol/www_request.h"

namespace Tumbleroo::OutGame {
namespace {

using enum WWWDefine::ErrorType;

/// The player already holds as much of a reward as can be held.
constexpr auto kRewardAtMaximum = static_cast<WWWDefine::ErrorType>(30);

// The shop opens once the message is closed. The lambda copies `shop` because it runs long after
// this function has returned.
void OpenShopOnClose(Prompts::Shop shop) {
  Prompts::Current().SetCloseAction([shop] { Prompts::Current().OpenShop(shop); });
}

}  // namespace

REGISTER_COMPONENT(WWWResponse);

void WWWResponse::OnBegin() {
  // WWWManager sets its instance in OnCreate, so by OnBegin a null here means that there is no
  // queue to listen to.
  if (WWWManager::Instance()) return;
  SetEnabled(false);
  Log::Error("WWWManager Is Null");
}

void WWWResponse::RegistWWWCallback() {
  // The queue must exist by now, since its instance is dereferenced here.
  WWWManager& queue = *WWWManager::Instance();
  queue.AddCallbackError(WWWError);
  queue.AddCallbackFailed(WWWFailed);
  // With this handler set, the queue pauses before each re-send until the player answers; without
  // one it would send again at once.
  queue.SetCallbackWait(WWWWait);
  queue.SetCallbackStart(WWWStart);
  queue.SetCallbackEnd(WWWEnd);
}

void WWWResponse::WWWStart(const WWWPacketDeco&) {
  Log::Info("Block true");
  Prompts::Current().ShowBusy(true);
}

void WWWResponse::WWWEnd() {
  Log::Info("Block false");
  Prompts::Current().ShowBusy(false);
}

void WWWResponse::WWWError(const std::string& text) {
  Log::Error("WWWError : {0}", text);
  Prompts::TellAndQuit("error01");
}

void WWWResponse::WWWFailed() {
  Log::Error("WWWFailed");
  Prompts::TellAndQuit("error01");
}

void WWWResponse::WWWWait(const CorutineWait& wait) {
  // The popup's action holds a copy of `wait`, which shares its flag with the paused routine, so
  // OnNext releases the request.
  Prompts::Tell("error02", [wait] { wait.OnNext(); });
}

bool WWWResponse::IsFatal(int code) {
  switch (static_cast<WWWDefine::ErrorType>(code)) {
    case ERROR_EMPTY:
    case ERROR_UKEY:
    case ERROR_BLOCK:
    case ERROR_JSON_PARSING: return true;
    // The embedded server keeps its database in the home folder, and no retry makes room on its disk.
    case ERROR_DB: return HomeFolder::IsFull(Paths::Current().home);
    // Codes from ERROR_SVR_OFF upwards are fatal as a range, including numbers that have no
    // enumerator.
    default: return code == BaseProtocolClient::kUnreadableReply || code >= static_cast<int>(ERROR_SVR_OFF);
  }
}

void WWWResponse::DefaultErrorParsing(const BaseProtocolClient* record) {
  if (!record) return DefaultErrorCode(static_cast<int>(ERROR_EMPTY));

  const auto code = static_cast<WWWDefine::ErrorType>(record->error);
  // A full disk has its own text and must be caught before the general message. A database error
  // with room left falls through to a plain popup.
  if (code == ERROR_DB && IsFatal(record->error)) return Prompts::TellAndQuit("disk_full");

  DefaultErrorString(StringLocalUtil::ProcotolError(record->error));
  if (IsFatal(record->error)) {
    Prompts::Current().SetCloseAction([] { Prompts::Current().Quit(); });
  } else if (code == ERROR_GOLD) {
    OpenShopOnClose(Prompts::Shop::Gold);
  } else if (code == ERROR_RUBY) {
    OpenShopOnClose(Prompts::Shop::Rubies);
  } else if (code == ERROR_HEART || code == ERROR_GAME_HEART) {
    OpenShopOnClose(Prompts::Shop::Hearts);
    // This can run while the refused stage start is still in flight; WWWManager::Admits lets a
    // heart request through during delivery.
    ClientContext::RefreshHearts();
  } else if (code == kRewardAtMaximum) {
    Prompts::Current().SetCloseAction([] { Prompts::Tell("reward_max"); });
  }
}

void WWWResponse::DefaultErrorString(const std::string& text) { Prompts::Current().ShowMessage(text); }
// The number itself becomes the string key, so 30 looks up "30".
void WWWResponse::DefaultErrorCode(int code) { DefaultErrorCode(std::to_string(code)); }
void WWWResponse::DefaultErrorCode(const std::string& key) { Prompts::Tell(key); }

}  // namespace Tumbleroo::OutGame
