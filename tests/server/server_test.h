#pragma once

#include <optional>

#include "engine/net/web_request.h"
#include "server/game_server.h"
#include "server/rules/player.h"
#include "support/engine_test.h"

namespace Tumbleroo::Server {

/// One device's session.
struct Client : IUserInfo {
  std::string playerId;
  std::string token;
};

/// A server on a standing clock, and one player who talks to it over HTTP.
class ServerTest : public testing::Test {
 protected:
  static constexpr int64_t kHour = 3600;
  static constexpr int64_t kDay = 24 * kHour;
  static constexpr int kPip = 201101;
  static constexpr int kExtraMoves = 110010;
  static constexpr int kHammer = 120020;

  struct Response {
    /// 0 when the connection broke or timed out.
    int status = 0;
    std::string body;
  };

  /// The player is a guest who has logged in and picked a starter.
  ServerTest();

  /// Starts the server again on the same file.
  void Restart(uint64_t seed = 1);
  Response Get(const std::string& path) const;
  Response Post(std::string_view page, const WebForm& form, int timeoutMilliseconds = 20'000) const;

  template <class Form>
  typename Form::Reply Send(const Form& form, bool isResend = false) const {
    WebForm fields = form.ToForm();
    if (isResend) fields.AddField("repeatcount", 1);
    return FromJson<typename Form::Reply>(Post(Form::kPageName, fields).body);
  }
  /// Sends a page as the player.
  template <class Form, class... Arguments>
  typename Form::Reply Ask(Arguments... arguments) const {
    return Send(Form(me, std::move(arguments)...));
  }

  static cs_lumio_login_s LoginForm(const Client& client, const std::string& provider = "guest");
  cs_lumio_login_c Login(Client& client, const std::string& provider = "guest") const;
  /// Another player, who has logged in and picked a starter.
  Client Join(const std::string& playerId, const std::string& provider) const;

  /// Starts a stage, with a heart to spare, and gives its key.
  std::string Start(int stage);
  cs_game_end_s ClearForm(int stage, const std::string& key, int grade = 3, int score = 30000) const;
  cs_game_end_c Clear(int stage, int grade = 3, int score = 30000) {
    return Send(ClearForm(stage, Start(stage), grade, score));
  }
  cs_game_end_c Fail(int stage, int flag = ServerDefine::OutOfTurns);

  void Arrange(const std::function<void(Player&)>& change) { server->Arrange(me.uid, change); }
  void Set(eGoodsType type, int count, int id = 0);
  int Count(eGoodsType type, int id = 0);
  /// Puts a mail into the player's mailbox and gives its number.
  int MailOf(const Amount& goods);
  /// The whole account as text, for comparing.
  std::string Snapshot() const { return ToJson(server->Read(me.uid)); }

  test_support::TempFolder folder;
  MasterDatabase master;
  const MST_CONFIG config;
  std::optional<GameServer> server;
  Client me;
};

inline int Code(Error error) { return static_cast<int>(error); }

/// Matches one of the replies' records of goods.
MATCHER_P3(IsGoods, type, id, count, "") {
  *result_listener << ToJson(arg);
  return arg.goods_type == static_cast<int>(type) && arg.goods_price == id && arg.goods_vol == count;
}

}  // namespace Tumbleroo::Server
