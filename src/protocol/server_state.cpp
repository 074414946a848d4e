/*
 * Asks the front host for addresses and switches the client over to them. Both packets build their
 * URL from that host and their form from the client's version data. A successful reply has its
 * addresses checked, then stored through WWWUtil, and only then reaches the delegate set, whose
 * callbacks can already use them.
 */
#include "protocol/server_state.h"

#include "engine/scene/register.h"
#include "protocol/client_context.h"
#include "protocol/www_util.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr const char* kNoBundleAddress = "AssetBundleUrl is Empty";

std::string FrontPageUrl(std::string_view page) {
  return WWWUtil::FrontServerUrl().append(page).append(WWWUtil::ServerPageExtention);
}

}  // namespace

REGISTER_COMPONENT(serverInfo);

std::string ServerStatePacket::Url() const { return FrontPageUrl(cs_version_s::kPageName); }

std::optional<WebForm> ServerStatePacket::MakeWWWForm() const { return ClientContext::VersionForm().ToForm(); }

void ServerStatePacket::OnCompleted(const cs_version_c& record) {
  // Both addresses are checked before either is stored, so a usable con_url with an unusable
  // ab_down_url changes nothing. The first failure ends the check, which gives one rejection at
  // most.
  if (!Require(record.con_url, "Server Ip Is Empty") || !Require(record.ab_down_url, kNoBundleAddress)) return;
  WWWUtil::ChangeServerIP(record.con_url);
  WWWUtil::ChangeAssetBundleIP(record.ab_down_url);
  BasePacket::OnCompleted(record);
}

std::string DBPathPacket::Url() const { return FrontPageUrl(cs_string_url_s::kPageName); }

std::optional<WebForm> DBPathPacket::MakeWWWForm() const {
  const cs_version_s client = ClientContext::VersionForm();
  return cs_string_url_s(ClientContext::Player(), client.version, client.os).ToForm();
}

void DBPathPacket::OnCompleted(const cs_string_url_c& record) {
  if (!Require(record.ab_down_url, kNoBundleAddress)) return;
  WWWUtil::ChangeAssetBundleIP(record.ab_down_url);
  BasePacket::OnCompleted(record);
}

}  // namespace Tumbleroo::OutGame
