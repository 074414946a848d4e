/*
 * Forwards the foundation's few requests to the protocol layer and the current user's data, so
 * that other foundation code need not include those headers. Nothing is cached: each call reads
 * the present state.
 */
#include "foundation/upper_layers.h"

#include "protocol/prompts.h"
#include "protocol/www_request.h"
#include "protocol/www_util.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame::UpperLayers {

std::string ServerBundleUrl() { return *WWWUtil::ServerAssetBundleUrl; }

void ReportDiagnostic(const std::string& text) {
  // Before a server address is set, the text is dropped.
  if (!WWWUtil::ServerDNS->empty()) WWWRequest::Requestcheck_d(text);
}

void AskOnTitle(const std::string& message, std::function<void()> ok, std::function<void()> cancel) {
  Prompts::Current().ShowOnTitle(message, std::move(ok), std::move(cancel));
}

int PlayerLanguageIndex() { return CurrentUser().settingInfo_.recievedInfo_.lang; }

int PlayerGoodsCount(int goodsType) {
  return CurrentUser().goodsInfo.GetGoodsCount(static_cast<eGoodsType>(goodsType));
}

bool IsNewQuest(int questId) { return CurrentUser().questInfo_.dicNewQuestInfo_.contains(questId); }

}  // namespace Tumbleroo::OutGame::UpperLayers
