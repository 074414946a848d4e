/*
 * Starts a server for each test, logs in the player "me" and offers the steps that tests share.
 * Get and Post speak plain HTTP to it, while the login and game helpers send typed forms. Set,
 * Count and MailOf reach into the account of "me" without a request, so they work whatever the
 * rules of the game would allow.
 */
#include "server/server_test.h"

#include <httplib.h>

#include "engine/base/paths.h"

namespace Tumbleroo::Server {

ServerTest::ServerTest()
    : master(MyData::SqliteDatabase::OpenReadOnly(MyData::Common::DbFilePath())),
      config(master.GetMST_CONFIG(1).value()) {
  // Joining sends requests, so the server has to be up before it.
  Restart();
  me = Join("me", "guest");
}

void ServerTest::Restart(uint64_t seed) {
  // The database file keeps its path, so accounts outlive a restart, while the clock returns to
  // the same noon.
  server.reset();
  server.emplace(
      ServerOptions{.dataFolder = Paths::DefaultData(), .databaseFile = folder.path() / "server.db", .seed = seed});
  server->SetTime(DateTime::FromFields({2027, 3, 10, 12}));
}

ServerTest::Response ServerTest::Get(const std::string& path) const {
  const httplib::Result result = httplib::Client(server->url()).Get(path);
  return result ? Response{result->status, result->body} : Response{};
}

ServerTest::Response ServerTest::Post(std::string_view page, const WebForm& form, int timeoutMilliseconds) const {
  httplib::Client client(server->url());
  client.set_tcp_nodelay(true);
  client.set_read_timeout(std::chrono::milliseconds(timeoutMilliseconds));
  const httplib::Result result =
      client.Post(Format("/game_server/{0}.php", page), form.Encode(), "application/x-www-form-urlencoded");
  // Without an answer, such as after the time limit, a default Response is returned and nothing is
  // thrown.
  return result ? Response{result->status, result->body} : Response{};
}

cs_lumio_login_s ServerTest::LoginForm(const Client& client, const std::string& provider) {
  cs_lumio_login_s form;
  form.playerid = client.playerId;
  form.idpid = "id-" + client.playerId;
  form.zat = client.token;
  form.idpcode = provider;
  form.fb_name = "Name of " + client.playerId;
  return form;
}

cs_lumio_login_c ServerTest::Login(Client& client, const std::string& provider) const {
  const cs_lumio_login_c reply = Send(LoginForm(client, provider));
  // Id and key are taken over even from a refused login, so callers check the error in the reply.
  client.uid = reply.uid;
  client.ukey = reply.ukey;
  return reply;
}

Client ServerTest::Join(const std::string& playerId, const std::string& provider) const {
  Client client;
  client.playerId = playerId;
  client.token = "secret-access-token-of-" + playerId;
  EXPECT_EQ(Login(client, provider).error, 0);
  EXPECT_EQ(Send(cs_char_select_s(client, kPip)).error, 0);
  return client;
}

std::string ServerTest::Start(int stage) {
  // Hearts are filled up each time, so a test can start any number of games without running out.
  Set(eGoodsType::Heart, Player::kRechargedHearts);
  const cs_game_start_c reply = Ask<cs_game_start_s>(stage, std::vector<item_info>());
  EXPECT_EQ(reply.error, 0);
  return reply.start_key;
}

cs_game_end_s ServerTest::ClearForm(int stage, const std::string& key, int grade, int score) const {
  return cs_game_end_s(me, stage, key, ServerDefine::Cleared, score, grade, {}, 0, 4, {});
}

cs_game_end_c ServerTest::Fail(int stage, int flag) {
  return Send(cs_game_end_s(me, stage, Start(stage), flag, 0, 0, {}, 0, 0, {}));
}

void ServerTest::Set(eGoodsType type, int count, int id) {
  Arrange([&](Player& player) { player.SetCount(type, id, count); });
}

int ServerTest::Count(eGoodsType type, int id) {
  // This is a copy, so an entry added by looking up a missing item does not reach the server.
  Account account = server->Read(me.uid);
  return type == eGoodsType::Item ? account.items[id] : account.currencies[type];
}

int ServerTest::MailOf(const Amount& goods) {
  Arrange([&](Player& player) { player.Deliver({MailMessage::FromOperator, goods}); });
  // The number belongs to the letter just delivered, and tests use it to take that letter.
  return server->Read(me.uid).lastMailSeq;
}

}  // namespace Tumbleroo::Server
