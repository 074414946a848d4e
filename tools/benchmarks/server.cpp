// A stage's start and its result should each take 10 ms at most, in 99 cases out of 100.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "benchmarks/session.h"
#include "engine/base/paths.h"
#include "engine/net/web_request.h"
#include "server/game_server.h"
#include "server/rules/player.h"

namespace Tumbleroo::Server {
namespace {

using bench::Percentile;

constexpr int kPlays = 1000;
constexpr int kMails = 50;

// A whole exchange over a new connection, as the game makes it.
template <class Form>
typename Form::Reply Send(const GameServer& server, const Form& form, std::vector<double>& milliseconds) {
  const bench::Clock::time_point start = bench::Clock::now();
  httplib::Client client(server.url());
  client.set_tcp_nodelay(true);
  const httplib::Result result = client.Post(Format("/game_server/{0}.php", Form::kPageName), form.ToForm().Encode(),
                                             "application/x-www-form-urlencoded");
  milliseconds.push_back(bench::MillisecondsSince(start));
  const auto reply = FromJson<typename Form::Reply>(result ? result->body : "");
  if (reply.error != 0) throw std::runtime_error(Format("{0} answered {1}", Form::kPageName, reply.error));
  return reply;
}

// The heaviest account: at the end of the map, with every quest running and a neglected mailbox.
void MakeVeteran(Player& player) {
  player.OpenUpTo(60);
  player.UseCharacter(Player::kPlainCharacter);
  player.Give({eGoodsType::InfiniteHeart, 0, 60});
  for (int i = 0; i < kMails; ++i) player.Deliver({MailMessage::DailyPost, {eGoodsType::Ruby, 0, 10}});
}

void PlayStages(benchmark::State& state, const std::filesystem::path& databaseFile) {
  GameServer server({.dataFolder = Paths::DefaultData(), .databaseFile = databaseFile});
  server.ArrangeNewAccounts(MakeVeteran);
  cs_lumio_login_s login;
  login.playerid = "bench";
  login.zat = "the-benchmark's-token";
  login.idpcode = "guest";
  std::vector<double> logins, starts, results;
  const cs_lumio_login_c session = Send(server, login, logins);
  const DummyUserinfo me(session.uid, session.ukey);

  for (auto _ : state) {
    const std::string key = Send(server, cs_game_start_s(me, 55, {}), starts).start_key;
    Send(server, cs_game_end_s(me, 55, key, ServerDefine::Cleared, 30000, 3, {}, 0, 4, {}), results);
  }
  state.counters = {{"start_p50_ms", Percentile(starts, 50)},
                    {"start_p99_ms", Percentile(starts, 99)},
                    {"result_p50_ms", Percentile(results, 50)},
                    {"result_p99_ms", Percentile(results, 99)}};
}

void ServerStageStartAndResult(benchmark::State& state) {
  const bench::TemporaryFolder folder;
  PlayStages(state, folder.path / "server.db");
}

void ServerStartAndStop(benchmark::State& state) {
  for (auto _ : state) const GameServer server({.dataFolder = Paths::DefaultData()});
}

BENCHMARK(ServerStageStartAndResult)->Iterations(kPlays)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ServerStartAndStop)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tumbleroo::Server
