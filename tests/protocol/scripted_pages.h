#pragma once

#include "protocol/www_request.h"
#include "protocol/www_response.h"
#include "protocol/www_util.h"
#include "startup/userdata/user_info_manager.h"
#include "support/network_test.h"
#include "support/scripted_server.h"

namespace Tumbleroo::OutGame {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A logged-in player whose server answers as the test says. The default popups are installed.
class ScriptedPages : public test_support::NetworkTest {
 protected:
  using Reply = test_support::ScriptedServer::Reply;

  ScriptedPages() {
    *WWWUtil::ServerDNS = server.Url();
    user().uid = 7;
    user().ukey = 424242;
    WWWResponse::RegistWWWCallback();
  }

  static UserInfoManager& user() { return *UserInfoManager::Instance(); }
  static WWWManager& queue() { return *WWWManager::Instance(); }

  void Script(const std::string& page, std::vector<Reply> replies) { server.Script(PathOf(page), std::move(replies)); }
  void Serve(const std::string& page, std::string body = "{}") { server.Serve(PathOf(page), std::move(body)); }
  static std::string Refusal(int code) { return Format(R"({{"error":{0}}})", code); }

  /// The forms that a page has received, as they were sent.
  std::vector<std::string> Sent(const std::string& page) {
    RunFrames();
    std::vector<std::string> forms;
    for (const auto& request : server.Requests(PathOf(page))) forms.push_back(request.body);
    return forms;
  }

  /// Callbacks that note `name` in `heard` on success.
  template <class T>
  DelegateSet<T> Noting(std::string name) {
    return DelegateSet<T>::ErrorNDataDel([this, name = std::move(name)](const T&) { heard.push_back(name); });
  }

  test_support::ScriptedServer server;
  std::vector<std::string> heard;

 private:
  static std::string PathOf(const std::string& page) { return "/front_server/" + page + ".php"; }
};

}  // namespace Tumbleroo::OutGame
